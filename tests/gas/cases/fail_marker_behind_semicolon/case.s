.byte 1
.byte 2 ;#30 "other.s" ; .incbin "baserom.gba", 0x10, 4
