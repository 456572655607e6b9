.irp v, 'a,'b 1
	.incbin "baserom.gba", 0x\v, 4
.endr
.irp v, 1 'a, 'c'
	.incbin "baserom.gba", 0x\v\()0, 4
.endr
