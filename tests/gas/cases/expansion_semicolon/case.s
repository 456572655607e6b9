@ What a value brings into a body is read again as statements: a ";" that
@ a quoted argument, a default or an .irp value holds separates them, in a
@ macro that a macro calls too; in a string or a character constant it does not.
.macro m x
	.byte \x
.endm
X = 0x10
	m "1; X = 0x20"
	.incbin "baserom.gba", X, 4
.macro d x="2; X = 0x30"
	.byte \x
.endm
	d
	.incbin "baserom.gba", X, 4
.irp v, "3; X = 0x40"
	.byte \v
.endr
	.incbin "baserom.gba", X, 4
.macro outer x
	m \x
	m "\x; X = X + 8"
.endm
	outer "4; X = 0x50"
	.incbin "baserom.gba", X, 4
	m "';'"
	m "5, ';'; X = 0x60"
	.incbin "baserom.gba", X, 4
.macro s x
	.ascii "\x"
.endm
	s "a;X = 0x70"
	.incbin "baserom.gba", X, 4
