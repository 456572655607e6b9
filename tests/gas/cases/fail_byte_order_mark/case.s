.incbin "baserom.gba", 0x100, 4
