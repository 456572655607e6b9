.incbin "baserom.gba", 0x100 + 0x10, 4
.incbin "baserom.gba", 0x200 - 0x10 - 0x10, 4
.incbin "baserom.gba", 0x30 * 4, 4
.incbin "baserom.gba", 0x400 / 2 / 2, 4
.incbin "baserom.gba", 0x107 % 0x100 + 0x300, 4
.incbin "baserom.gba", -(-0x120), 4
.incbin "baserom.gba", - -0x124, 4
.incbin "baserom.gba", +0x128, 4
.incbin "baserom.gba", ~~0x12c, 4
.incbin "baserom.gba", ~-0x131, 4
.incbin "baserom.gba", 0x134 + !0, 4
.incbin "baserom.gba", 0x138 + !5, 4
.incbin "baserom.gba", 0x140 + -7 / 2, 4
.incbin "baserom.gba", 0x150 + -7 % 2, 4
