.irp c, "'"
	.byte 1+\c
	.incbin "baserom.gba", 0x10, 4
.endr
