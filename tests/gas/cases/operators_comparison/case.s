.incbin "baserom.gba", 0x100 + (1 < 2), 4
.incbin "baserom.gba", 0x110 + (2 < 1), 4
.incbin "baserom.gba", 0x120 - (3 > 2), 4
.incbin "baserom.gba", 0x130 - (2 == 2) - (2 != 3) - (2 <> 3), 4
.incbin "baserom.gba", 0x140 - (3 <= 3) - (3 >= 4), 4
.incbin "baserom.gba", 0x150 + (2 && 3) + (0 || 5) + (1 && 0), 4
.incbin "baserom.gba", 0x160 + (3 > 2 > 1), 4
.incbin "baserom.gba", 0x170 + (1 || 1 && 0), 4
