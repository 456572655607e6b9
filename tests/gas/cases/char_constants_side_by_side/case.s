.incbin "baserom.gba", 'a 'b, 4
.incbin "baserom.gba", 'a' 'b', 4
.incbin "baserom.gba", 'a	 'b + 1, 4
.incbin "baserom.gba", 'a 1, 4
.incbin "baserom.gba", '\n 'b, 4
.incbin "baserom.gba", 'a 'b 'c - 979000, 4
.macro take offset
.incbin "baserom.gba", \offset, 4
.endm
take 'a 'b - 0x2000
take 'a 2
