here:
.ifdef here
	.incbin "baserom.gba", 0x100, 4
.endif
.ifdef later
	.incbin "baserom.gba", 0x200, 4
.endif
later:
