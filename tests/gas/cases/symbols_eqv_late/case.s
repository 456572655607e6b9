.set A, 0x100
.eqv D, A + 4
B = A + 4
.set A, 0x200
.incbin "baserom.gba", D, 4
.incbin "baserom.gba", B, 4
.set A, 0x300
.incbin "baserom.gba", D, 4
