.macro named name, off
\name\()_data: .incbin "baserom.gba", \off, 4
.set \name\()_at, \off + 4
.endm
.macro counted
.set count\@, \@
.incbin "baserom.gba", 0x200 + count\@ * 4, 4
.endm
	named first, 0x100
	.incbin "baserom.gba", first_at, 4
	counted
	.rept 2
	.endr
	.irp x, 1
	.endr
	counted
	named second, 0x300
	counted
