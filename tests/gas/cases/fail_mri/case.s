.incbin "baserom.gba", 0x100, 4
.mri 1
.macro m a
.incbin "baserom.gba", a, 4
.endm
m 0x104
