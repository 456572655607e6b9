	.include "MPlayDef.s"

	.section .rodata
	.global se_select
se_select:
	.byte	VOICE, 1, VOL, 127
	.incbin "baserom.gba", 0x7003C0, 0x40	@ follows mus_title's track: one record
	.byte	FINE
