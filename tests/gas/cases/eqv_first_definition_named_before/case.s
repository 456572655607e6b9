C = A
.eqv A, Q
Q = 0x100
Q = 0x300
.incbin "baserom.gba", C, 4
.incbin "baserom.gba", A, 4
R = 0x400
D = B
.eqv B, R
R = 0x500
.incbin "baserom.gba", D, 4
E = F + 1
.eqv F, S * 2
S = 0x300
S = 0x380
G = E
.incbin "baserom.gba", G, 4
H = I
.eqv I, (T + 1) * 0x100
T = 7
T = 8
.incbin "baserom.gba", H, 4
.incbin "baserom.gba", I, 4
.eqv P, U
.eqv J, P + 1
K = L
.eqv L, J
U = 0xA00
U = 0xB00
.incbin "baserom.gba", K, 4
.eqv W, X
Y = Z
.eqv Z, W
.eqv X, V
V = 0xC00
V = 0xD00
.incbin "baserom.gba", Y, 4
.incbin "baserom.gba", X, 4
.incbin "baserom.gba", Z, 4
AA = AB
.eqv AC, (AD + 1) * 0x100
.eqv AB, AC
AD = 1
.incbin "baserom.gba", AA, 4
AD = 2
.incbin "baserom.gba", AC, 4
