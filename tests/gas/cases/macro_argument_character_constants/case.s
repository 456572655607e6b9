.macro take off, more=0
	.irpc c, "\off"
	.incbin "baserom.gba", 0x\c * 16, 4
	.endr
	.ifeqs "\more","98"
	.incbin "baserom.gba", 0x300, 4
	.endif
.endm
take 'ab
take 'a,'b
take 'a 'b
take 'a b
.macro quoted text
	.ifeqs "\text","'a"
	.incbin "baserom.gba", 0x400, 4
	.endif
	.irp v, \text
	.incbin "baserom.gba", \v, 4
	.endr
.endm
quoted "'a"
.macro byDefault off='ab
	.irpc c, "\off"
	.incbin "baserom.gba", 0x\c * 16 + 0x800, 4
	.endr
.endm
byDefault
