.macro chunk start, len=4
	.incbin "baserom.gba", \start, \len
.endm
	chunk 0x100
	chunk 0x104, 8
	chunk start=0x110
	chunk len=2, start=0x120
	chunk 0x130 6
	chunk 0x140,
	chunk 0x150, 2 * 4
