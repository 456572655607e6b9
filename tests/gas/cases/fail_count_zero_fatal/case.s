.incbin "baserom.gba", 0xf00, 0
