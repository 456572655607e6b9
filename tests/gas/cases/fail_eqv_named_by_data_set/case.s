.word A
.eqv A, Q
Q = 0x100
Q = 0x300
VAL = A + 0
.incbin "baserom.gba", VAL, 4
