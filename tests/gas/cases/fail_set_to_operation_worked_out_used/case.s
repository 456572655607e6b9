C = Q * 2 + 8
.set D, C + 5
Q = 0x100
.incbin "baserom.gba", D, 4
