C = Q * 2
.eqv E, C - C
Q = 0x100
.incbin "baserom.gba", C, 4
