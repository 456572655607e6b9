C = Q * 2
D = C + 0
Q = 0x100
.incbin "baserom.gba", C, 4
