.eqv A, Q * 2
B = A + 0
Q = 0x100
Q = 0x300
.incbin "baserom.gba", B, 4
