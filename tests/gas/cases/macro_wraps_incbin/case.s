.macro incbin_range start, end
	.incbin "baserom_us.gba", \start, (\end - \start)
.endm
	incbin_range 0x100, 0x108
	incbin_range 0x76360, 0x76368
	incbin_range 0x200 , 0x204
