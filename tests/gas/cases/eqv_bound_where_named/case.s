.eqv A, Q
B = A + 0
Q = 0x100
Q = 0x300
.incbin "baserom.gba", B, 4
.eqv C, R
D = C
.set E, C * 1
F = C + 0x10
.equ G, C - 0x10
R = 0x400
R = 0x500
.incbin "baserom.gba", D, 4
.incbin "baserom.gba", E, 4
.incbin "baserom.gba", F, 4
.incbin "baserom.gba", G, 4
.incbin "baserom.gba", C, 4
.eqv H, S + 1
I = H
S = 0x600
S = 0x700
.incbin "baserom.gba", I, 4
.eqv J, T
T = 0x800
K = J + U
T = 0x900
U = 8
.incbin "baserom.gba", K, 4
.eqv L, M
N = L
.eqv M, V
V = 0xA00
V = 0xB00
.incbin "baserom.gba", N, 4
.incbin "baserom.gba", L, 4
