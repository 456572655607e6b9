# 18446744073709551621 "x.s"
.incbin "baserom.gba", 0x100, 4
.incbin "baserom.gba", UNDEFINED, 4
