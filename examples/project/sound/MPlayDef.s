@ Constants of the sound engine's song format, shared by every song.
	.equ	W00, 0x80
	.equ	W01, 0x81
	.equ	W02, 0x82
	.equ	FINE, 0xb1
	.equ	GOTO, 0xb2
	.equ	TEMPO, 0xbb
	.equ	VOICE, 0xbd
	.equ	VOL, 0xbe
