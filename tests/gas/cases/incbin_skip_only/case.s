.incbin "baserom.gba", 0xf00
.incbin "baserom.gba", 0xfff
.incbin "baserom.gba", 0x1000
