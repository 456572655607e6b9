.irep x, 0x100, 0x104
.incbin "baserom.gba", \x, 4
.endr
.irepc c, 89
.incbin "baserom.gba", 0x100 + \c * 4, 4
.endr
