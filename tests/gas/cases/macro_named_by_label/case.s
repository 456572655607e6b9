@ Behind a label, .macro takes the label for the macro's name and all of
@ its operands for parameters; the label is defined as well. Of several
@ labels the last names it; a local label names none.
lab: .macro m
	.incbin "baserom.gba", 0x10, \m
.endm
	lab 4
	LAB 2
.ifdef lab
	.incbin "baserom.gba", 0x20, 1
.endif
a: b: .macro first, second
	.incbin "baserom.gba", \first, \second
.endm
	b 0x30, 3
1: c: .macro
	.incbin "baserom.gba", 0x40, 2
.endm
	c
2: .macro plain
	.incbin "baserom.gba", 0x50, 1
.endm
	plain
