.eqv P, Q
.eqv A, P + 1
B = A
Q = 0x100
Q = 0x300
.incbin "baserom.gba", B, 4
