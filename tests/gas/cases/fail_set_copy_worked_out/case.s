C = Q * 2
X = C * 3
D = C
Q = 0x100
.incbin "baserom.gba", X, 4
