C = Q * 2
D = C == C
E = C - C * 1
F = -C
G = C << 1
H = 1 == C - 1
Q = 0x100
.incbin "baserom.gba", C, 4
I = R + 2
J = I - I
K = I + 0
R = 0x300
.incbin "baserom.gba", I, 4
.incbin "baserom.gba", K, 4
.eqv L, M - M
M = S * 2
S = 0x400
.incbin "baserom.gba", L, 4
.incbin "baserom.gba", M, 4
