.macro inner off, len=4
	.incbin "baserom.gba", \off, \len
.endm
.macro outer off
	inner \off
	inner (\off + 0x10), 2
.endm
	outer 0x100
