	@ A data directive in a macro whose argument starts with a colon: the
	@ directive's name becomes a label, which .set may not assign.
	.macro m x
	.byte \x
	.endm
	m ": .byte 1"
	.set .byte, 2
