.incbin "baserom.gba", 0x, 4
.incbin "baserom.gba", 0x + 0x100, 4
.incbin "baserom.gba", 0X+0x200, 4
.rept 0x
.incbin "baserom.gba", 0x300, 4
.endr
