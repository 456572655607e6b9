.set A, 0x100
.equ B, A + 4
.equiv C, B + 4
.eqv D, C + 4
E = D + 4
F == E + 4
.incbin "baserom.gba", A, 4
.incbin "baserom.gba", B, 4
.incbin "baserom.gba", C, 4
.incbin "baserom.gba", D, 4
.incbin "baserom.gba", E, 4
.incbin "baserom.gba", F, 4
.set A, 0x200
.incbin "baserom.gba", A, B - 0x100
.set A, A + 0x10
.incbin "baserom.gba", A, 4
G=A
.incbin "baserom.gba", G, 4
