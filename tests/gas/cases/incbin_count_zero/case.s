.incbin "baserom.gba", 0xf00, 0
.incbin "baserom.gba", 0xff0,
.incbin "baserom.gba", 0x1000, 0
