.mri 0
.incbin "baserom.gba", 0x100, 4
.mri 1 - 1
.incbin "baserom.gba", 0x104, 4
