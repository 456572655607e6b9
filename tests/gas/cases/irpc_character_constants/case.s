.irpc c, 'ab
	.incbin "baserom.gba", 0x\c\()00, 4
.endr
.irpc c, 'a'd
	.incbin "baserom.gba", 0x\c\()04, 4
.endr
.irpc c, 'a e
	.incbin "baserom.gba", 0x\c\()08, 4
.endr
.irpc c, 'a 'b
	.incbin "baserom.gba", 0x\c\()0c, 4
.endr
