 # .incbin "baserom.gba", 0x10, 4 ; .incbin "baserom.gba", 0x20, 4
	#.incbin "baserom.gba", 0x30, 4 ; .incbin "baserom.gba", 0x40, 4
.byte 1 ; # ; .incbin "baserom.gba", 0x50, 4
.byte 2 ;# x ; .incbin "baserom.gba", 0x60, 4
.byte 3 ; #5 ; .incbin "baserom.gba", 0x70, 4
.incbin "baserom.gba", 0x100, 4
