.macro take start, rest:vararg
	.incbin "baserom.gba", \start, \rest
.endm
.macro each base, offsets:vararg
	.irp off, \offsets
	.incbin "baserom.gba", \base + \off, 4
	.endr
.endm
	take 0x100, 4
	each 0x200, 0x10, 0x20, 0x30
