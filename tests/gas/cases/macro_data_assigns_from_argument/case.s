	@ A data directive in a macro whose argument starts with "=": the
	@ statement assigns the directive's name, which the .incbin then reads.
	.macro m x
	.byte \x
	.endm
	m "=16"
	.incbin "baserom.gba", .byte, 4
