.incbin "baserom.gba", 0x1001
