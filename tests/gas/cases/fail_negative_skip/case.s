.incbin "baserom.gba", -4, 4
