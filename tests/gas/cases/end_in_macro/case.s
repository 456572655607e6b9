.macro m
	.incbin "baserom.gba", 0x100, 4
	.end
	.incbin "baserom.gba", 0x200, 4
.endm
	m
	.incbin "baserom.gba", 0x204, 4
.if 1
