.macro take file, off
	.incbin "\file", \off, 4
.endm
	take baserom.gba, 0x100
	take "baserom.gba", 0x104
	take "blob.bin", 8
