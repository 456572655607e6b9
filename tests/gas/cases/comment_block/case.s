/* .incbin "baserom.gba", 0x10, 4 */ .incbin "baserom.gba", 0x100, 4
.incbin /* 0x20, */ "baserom.gba", 0x104, 4 /* .incbin
.incbin "baserom.gba", 0x30, 4
*/
.incbin "baserom.gba", 0x108, /* a
b */ 4
.incbin "baserom.gba", 0x10c, 4 /* x
*/ ; .incbin "baserom.gba", 0x110, 4
.incbin "baserom.gba", 0x114, 4 @ /*
.incbin "baserom.gba", 0x118, 4 @ */
