# 18446744073709551615 "x.s"
.incbin "baserom.gba", 0x100, 4
