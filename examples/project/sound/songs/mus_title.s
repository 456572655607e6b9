	.include "MPlayDef.s"

	.section .rodata
	.global mus_title
mus_title:
	.byte	TEMPO, 60, VOICE, 3, VOL, 100
	.incbin "baserom.gba", 0x700000, 0x3C0	@ track data not yet disassembled
	.byte	FINE
