	.section script_data, "aw", %progbits

	.global gEventScripts
gEventScripts:
	.incbin "baserom.gba", 0x3A0000, 0x1800
	.incbin "baserom.gba", 0x3A1800, 0x800	@ touches the span above: one record
