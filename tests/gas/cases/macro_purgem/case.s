.macro m
	.incbin "baserom.gba", 0x100, 4
.endm
	m
.purgem m
.macro m
	.incbin "baserom.gba", 0x200, 4
.endm
	m
