.macro incbin_range start, end
	.incbin "baserom.gba", \start, (\end - \start)
.endm
	incbin_range 0x100+4, 0x110
	incbin_range (0x200+4), 0x210
