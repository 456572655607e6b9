	@ The same in a body that holds other statements than data.
	.macro n
	.endm
	.macro m x
	.4byte \x
	n
	.endm
	m ": .byte 1"
	.set .4byte, 2
