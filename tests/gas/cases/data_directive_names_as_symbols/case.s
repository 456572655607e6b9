.byte : .incbin "baserom.gba", 0x10, 4
.string = 0x20
	.incbin "baserom.gba", .string, 4
.word	=	0x30
	.incbin "baserom.gba", .word, 4
	.string "a:b=c"
	.byte 1, 2
