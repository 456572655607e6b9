.incbin "baserom.gba", 0x100 + 2 * 4, 4
.incbin "baserom.gba", 0x100 + 1 << 4, 4
.incbin "baserom.gba", 0x100 + 6 & 3, 4
.incbin "baserom.gba", 6 & 3 + 0x100, 4
.incbin "baserom.gba", 0x100 | 2 * 8, 4
.incbin "baserom.gba", 0x120 - 4 ^ 1, 4
.incbin "baserom.gba", 0x100 == 0x100 + 0x200, 4
.incbin "baserom.gba", (0x100 + 0x20) * 2, 4
.incbin "baserom.gba", 0x300 / 4 * 2, 4
.incbin "baserom.gba", 0x1000 >> 4 << 1, 4
.incbin "baserom.gba", 0x100 + 2 * 3 % 4, 4
.incbin "baserom.gba", 0x100 + ((1 + 2) * (3 + 4)), 4
