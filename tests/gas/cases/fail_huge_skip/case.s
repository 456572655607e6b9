.incbin "baserom.gba", 0x100000100, 4
