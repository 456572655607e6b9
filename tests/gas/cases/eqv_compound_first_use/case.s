.eqv A, 0x100 * (Q + 1)
Q = 2
.incbin "baserom.gba", A, 4
Q = 3
.incbin "baserom.gba", A, 4
.eqv C, 0x100 >> (R & 63)
R = 2
.incbin "baserom.gba", C, 4
R = 3
.incbin "baserom.gba", C, 4
.eqv D, S + (S * 2) + 0x200
S = 2
.incbin "baserom.gba", D, 4
S = 3
.incbin "baserom.gba", D, 4
.eqv E, (T * 2) + 0x300
T = 2
.incbin "baserom.gba", E, 4
T = 3
.incbin "baserom.gba", E, 4
.eqv F, (U + 1) * 0x100
U = 2
U = 3
.incbin "baserom.gba", F, 4
U = 4
.incbin "baserom.gba", F, 4
V = 1
.eqv G, 0x100 * (V + 6)
.incbin "baserom.gba", G, 4
V = 2
.incbin "baserom.gba", G, 4
