.incbin "baserom.gba", BASE, 4
.incbin "baserom.gba", BASE + HEX, 4
