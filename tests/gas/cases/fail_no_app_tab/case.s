#NO_APP
.incbin "baserom.gba", 0x100, 4
	.incbin	"baserom.gba", 0x104, 4
.incbin "baserom.gba",	0x108, 4
