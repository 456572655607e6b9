# .incbin "baserom.gba", 0x10, 4
 # .incbin "baserom.gba", 0x20, 4
	# .incbin "baserom.gba", 0x30, 4
#.incbin "baserom.gba", 0x40, 4
# 12 "other.s"
.incbin "baserom.gba", 0x100, 8
