.incbin "baserom.gba", LATER, 4
.set LATER, 0x100
