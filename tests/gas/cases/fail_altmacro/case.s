.altmacro
.macro m a
.incbin "baserom.gba", a, 4
.endm
m 0x104
