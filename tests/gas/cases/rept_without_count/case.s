.rept
.incbin "baserom.gba", 0x200, 4
.endr
.incbin "baserom.gba", 0x100, 4
