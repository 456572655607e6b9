a: nop
b:
.macro n
.incbin "baserom.gba", 0x10, 4
.endm
.macro m
lab: n
.endm
.if b - a
m
.endif
