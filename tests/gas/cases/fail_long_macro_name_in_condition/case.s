.macro take_the_rom_bytes_long
	.incbin "baserom.gba", 1, 1
.endm
a: b:
.if b - a
	take_the_rom_bytes_long
.endif
