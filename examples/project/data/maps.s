	.section .rodata

	.include "data/maps/headers.inc"

	.align 2
gMapLayouts:
	.incbin "baserom.gba", 0x2C4000, 0x1F00
	.incbin "baserom.gba", 0x2C6000, 0x200
