lab:
.incbin "baserom.gba", 0x100, 4
lab = 0x104
