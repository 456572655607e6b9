gTable:: .incbin "baserom.gba", 0x100, 4
gAlone::
	.incbin "baserom.gba", 0x104, 4
