@ A comment that a value brings ends the statement and takes what follows
@ it on its line, statements behind ";" too; "/*" goes on over the lines
@ of the expansion up to its "*/", or to the expansion's end.
.macro m x
	.byte \x; .incbin "baserom.gba", 0x10, 4
	.incbin "baserom.gba", 0x20, 4
.endm
	m "1 @"
	m "2 //"
.macro n x
	.byte \x ; .incbin "baserom.gba", 0x30, 4
	.byte 3 ; .incbin "baserom.gba", 0x40, 4
	.incbin "baserom.gba", 0x50, 4 ; .byte 4 */ ; .incbin "baserom.gba", 0x60, 4
.endm
	n "5 /*"
.macro k x
	.byte \x
	.incbin "baserom.gba", 0x70, 4
.endm
	k "6 /*"
	.incbin "baserom.gba", 0x80, 4
.irp v, "7 @", 8
	.byte \v ; .incbin "baserom.gba", 0x9\v, 4
.endr
.macro d x
	.byte 8/\x 2 ; .incbin "baserom.gba", 0xa0, 4
	.incbin "baserom.gba", 0xb0, 4 ; .byte 9 */ ; .incbin "baserom.gba", 0xc0, 4
.endm
	d *
