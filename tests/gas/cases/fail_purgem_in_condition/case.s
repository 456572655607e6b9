.macro m
	.incbin "baserom.gba", 1, 1
.endm
a: b:
.if b - a
	.purgem m
.endif
	m
