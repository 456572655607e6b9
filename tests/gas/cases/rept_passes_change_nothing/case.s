.rept 0x10000
	.global g
1:
.endr
.incbin "baserom.gba", 3, 2
