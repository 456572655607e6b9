.macro m x
	.ascii "\x"
	.incbin "baserom.gba", 0x10, 4
.endm
	m a\
