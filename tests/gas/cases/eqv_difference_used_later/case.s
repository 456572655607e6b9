.eqv E, C - C
C = Q * 2
D = E
.if E
.endif
F = E + 1
Q = 0x100
.incbin "baserom.gba", C, 4
.incbin "baserom.gba", E, 4
