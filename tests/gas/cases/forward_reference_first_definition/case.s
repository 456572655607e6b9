A = Q + 1
Q = 0x100
Q = 0x200
.incbin "baserom.gba", A, 4
.incbin "baserom.gba", Q, 4
G = R + 2
.set R, 0x300
.set R, 0x400
.incbin "baserom.gba", G, 4
C = S + 3
.equ S, 0x500
.equ S, 0x600
.incbin "baserom.gba", C, 4
D = T + 4
.equiv T, 0x700
T2 = T
.incbin "baserom.gba", D, 4
E = U + V
U = W
W = 0x800
V = 8
W = 0x900
V = 9
.incbin "baserom.gba", E, 4
F = A + Q
.incbin "baserom.gba", F, 4
