.if A - A
.endif
.eqv A, Q
Q = 0x100
Q = 0x300
.incbin "baserom.gba", A, 4
C = B - B
.eqv B, R
R = 0x400
R = 0x500
.incbin "baserom.gba", B, 4
.rept D - D
.endr
.eqv D, S
S = 0x600
S = 0x700
.incbin "baserom.gba", D, 4
.incbin "baserom.gba", E - E, 4
.eqv E, T
T = 0x800
T = 0x900
.incbin "baserom.gba", E, 4
.ifdef F
.endif
.eqv F, U
U = 0xA00
U = 0xB00
.incbin "baserom.gba", F, 4
