.macro m a
	.incbin "baserom.gba", \a, 4
	.if \a == 0x104
	.exitm
	.endif
	.incbin "baserom.gba", \a + 0x100, 4
.endm
	m 0x100
	m 0x104
	m 0x108
