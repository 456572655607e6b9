.macro m
.rept 3
.incbin "baserom.gba", 0x100, 4
.exitm
.incbin "baserom.gba", 0x200, 4
.endr
.incbin "baserom.gba", 0x104, 4
.endm
m
.macro n
.irp x, 8, 12
.incbin "baserom.gba", 0x100 + \x, 4
.exitm
.endr
.irpc c, 0123
.incbin "baserom.gba", 0x110 + \c * 4, 4
.exitm
.endr
.incbin "baserom.gba", 0x120, 4
.endm
n
