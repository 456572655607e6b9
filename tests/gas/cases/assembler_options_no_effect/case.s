.incbin "baserom.gba", 0x100, 4
	.thumb
.incbin "baserom.gba", 0x104, 4
