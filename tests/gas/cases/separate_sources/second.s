.ifdef BASE
	.incbin "baserom.gba", 0x200, 4
.else
	.incbin "baserom.gba", 0x104, 4
.endif
.macro take off
	.incbin "baserom.gba", \off + 4, 4
.endm
	take 0x104
