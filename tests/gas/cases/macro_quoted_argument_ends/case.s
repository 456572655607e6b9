.macro take off, len=4
	.incbin "baserom.gba", \off, \len
.endm
	take "0x100"8
	take "0x200 + 2" 6
	take "0x300"  ,  5
.irp off, "0x400"0x500, 0x600
	.incbin "baserom.gba", \off, 3
.endr
