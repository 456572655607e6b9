@ A value that goes on the name of a directive in a macro's body, making it
@ a macro's name: under a condition that needs addresses, the call may take
@ the base ROM's bytes.
a: nop
b:
.macro .byte_m
.incbin "baserom.gba", 0x10, 4
.endm
.macro m x
.byte\x
.endm
.if b - a
m _m
.endif
