.incbin "baserom.gba", 0x100, 4
.macro m
.incbin "baserom.gba", 0x104, 4
