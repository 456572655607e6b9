.incbin "baserom.gba", 0, 4096
.incbin "baserom.gba", 4092, 4
