.incbin "baserom.gba", 1 << 8, 4
.incbin "baserom.gba", 0x4000 >> 6, 4
.incbin "baserom.gba", 0x100 | 0x8, 4
.incbin "baserom.gba", 0x1ff & 0x10c, 4
.incbin "baserom.gba", 0x1ff ^ 0x0ef, 4
.incbin "baserom.gba", (0x120 ! 0xfffffffffffffeff) & 0x1ff, 4
.incbin "baserom.gba", 0x3fc &~ 0x200, 4
.incbin "baserom.gba", -1 >> 52, 1
.incbin "baserom.gba", (-0x2000 >> 1) >> 52, 4
