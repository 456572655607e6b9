@ A "#" that a value puts at the start of a line of the expansion, or of a
@ statement behind ";", makes the rest of that line a comment; elsewhere it
@ is text.
.macro m x, y
	\x\y ; .incbin "baserom.gba", 0x10, 4
	.byte 1 ; \x ; .incbin "baserom.gba", 0x20, 4
	.incbin "baserom.gba", 0x30, 4
.endm
	m , "# .byte 2"
	m "#"
	m " #"
	m "X = 0x40 ; # x"
	.incbin "baserom.gba", X, 4
.macro h x
	\x ; .incbin "baserom.gba", 0x50, 4
	.incbin "baserom.gba", 0x60, 4
.endm
	h #
	h ".byte 3"
