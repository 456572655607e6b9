.irp off, 0x100, 0x104, 0x108
	.incbin "baserom.gba", \off, 4
.endr
.irp off, 0x10c 0x110
	.incbin "baserom.gba", \off, 4
.endr
.irp off
	.incbin "baserom.gba", 0x114, 4
.endr
.irp off, 0x120,,0x124
	.incbin "baserom.gba", \off, 4
.endr
.irp a, 1, 2
.irp b, 3, 4
	.incbin "baserom.gba", \a * 0x100 + \b * 4, 4
.endr
.endr
