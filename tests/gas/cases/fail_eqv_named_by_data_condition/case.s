mov r0, #A
.eqv A, Q
Q = 0x100
Q = 0x300
.if A == 0x100
.incbin "baserom.gba", 0, 4
.endif
