	.section gfx_data, "aw", %progbits

	.align 2
gTitleScreenTiles:
	@ 0x24000 bytes: more than one IPS record can carry, so it is cut
	.incbin "baserom.gba", 0x600000, 0x24000
gTitleScreenPalette:
	.incbin "baserom.gba", 0x624000, 0x200
