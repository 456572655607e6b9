.macro .ifmacro
.endm
.macro .endcount
.endm
.macro m
.incbin "baserom.gba", 0x100 + \@ * 4, 4
.endm
.if 0
.ifmacro
.endcount
m
.endif
m
.byte 1, 2, 3, 4
.if . == 8
.ifmacro
.endif
