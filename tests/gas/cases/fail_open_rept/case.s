.rept 2
.incbin "baserom.gba", 0x100, 4
