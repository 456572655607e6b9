	.section .rodata

gTextTable:
	.4byte 0x08000000
	.incbin "data/text_table.bin"	@ not from the base ROM: ignored
	.incbin "baserom.gba", 0x500000, 0x1234
