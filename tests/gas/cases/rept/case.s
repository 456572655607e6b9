.rept 3
	.incbin "baserom.gba", 0x100, 4
.endr
.rept 0
	.incbin "baserom.gba", 0x200, 4
.endr
.set N, 2
.rept N - 1 + 1
	.rept 2
	.incbin "baserom.gba", 0x104, 2
	.endr
	.incbin "baserom.gba", 0x108, 4
.endr
