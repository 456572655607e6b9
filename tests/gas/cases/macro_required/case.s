.macro take start:req, len:req=8
	.incbin "baserom.gba", \start, \len
.endm
	take 0x100, 4
	take start=0x104 len=4
