.rept -1
.incbin "baserom.gba", 0x100, 4
.endr
