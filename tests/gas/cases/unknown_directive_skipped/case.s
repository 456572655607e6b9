.if 0
.frobnicate
.endif
.macro .frob
.incbin "baserom.gba", 0x100, 4
.endm
.frob
mov r0, r1
