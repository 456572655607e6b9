a: nop
b:
.macro m x
.byte 1 \x "baserom.gba", 0x10, 4
.endm
.if b - a
m "; .incbin"
.endif
