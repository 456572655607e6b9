.incbin "baserom.gba", PRODUCT, 4
.incbin "baserom.gba", 0x100 + BINARY, 4
.incbin "baserom.gba", TRAILING, 4
.incbin "baserom.gba", 0x200 + EMPTY, 4
.incbin "baserom.gba", TWICE, 4
.set LATER, 0x300
.incbin "baserom.gba", LATER, 4
