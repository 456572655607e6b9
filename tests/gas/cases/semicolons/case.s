.incbin "baserom.gba", 0x100, 4; .incbin "baserom.gba", 0x104, 4 ;.incbin "baserom.gba", 0x108, 4
.set A, 0x200; .incbin "baserom.gba", A, 4 @ ; .incbin "baserom.gba", 0x300, 4
