.macro m
a\@: b\@:
.if b\@ - a\@
	.exitm
.endif
	.incbin "baserom.gba", 1, 1
.endm
	m
