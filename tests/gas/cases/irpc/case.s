.irpc d, 135
	.incbin "baserom.gba", 0x100 + \d * 4, 4
.endr
.irpc d, 2 4
	.incbin "baserom.gba", 0x200 + \d * 4, 4
.endr
