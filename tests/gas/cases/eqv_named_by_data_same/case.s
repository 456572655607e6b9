.long A
.eqv A, Q
Q = 0x100
.incbin "baserom.gba", A, 4
R = 0x200
.word B
.eqv B, R
.incbin "baserom.gba", B, 4
S = 0x300
S = 0x400
.long C
.eqv C, S
.incbin "baserom.gba", C, 4
D = C + 0
.incbin "baserom.gba", D, 4
.long E
.eqv E, T
T = 1
T = 2
.if E == 1
.long 0
.endif
.rept E
.long 0
.endr
.long F
.eqv F, U + 0x10
G = F
U = 0x500
.incbin "baserom.gba", G, 4
U = 0x600
