# 2147483648 "x.s"
.incbin "baserom.gba", 0x100, 4
.incbin "baserom.gba", UNDEFINED, 4
