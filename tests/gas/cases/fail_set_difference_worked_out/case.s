C = Q * 2
.if C - C
.endif
Q = 0x100
.incbin "baserom.gba", C, 4
