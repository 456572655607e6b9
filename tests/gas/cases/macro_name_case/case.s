.macro TakeChunk
	.incbin "baserom.gba", 0x100, 4
.endm
	takechunk
	TAKECHUNK
	TakeChunk
