// .incbin "baserom.gba", 0x10, 4
   // .incbin "baserom.gba", 0x20, 4
.incbin "baserom.gba", 0x100, 8 // .incbin "baserom.gba", 0x30, 4
.incbin "baserom.gba", 0x200 //, 4
.incbin "baserom.gba", 0x300, 0x10 / 4
.incbin "baserom.gba", 0x400, 0x10 //4
