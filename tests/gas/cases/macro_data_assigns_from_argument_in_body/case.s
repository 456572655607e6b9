	@ The same in a body that holds other statements than data.
	.macro n
	.endm
	.macro m x
	.2byte 1
	.2byte \x
	n
	.endm
	m "=32"
	.incbin "baserom.gba", .2byte, 4
