.set BASE, 0x100
.macro take off
	.incbin "baserom.gba", \off, 4
.endm
	take BASE
