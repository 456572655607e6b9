.incbin "baserom.gba", 0x100, 4
.irep
.incbin "baserom.gba", 0x104, 4
.endr
