.long A
.eqv A, Q
Q = 0x100
Q = 0x300
.incbin "baserom.gba", A, 4
