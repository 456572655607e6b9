.incbin "baserom.gba", 'A, 4
.incbin "baserom.gba", 'A', 4
.incbin "baserom.gba", 'A + 1, 4
.incbin "baserom.gba", '\n * 4, 4
.incbin "baserom.gba", '\\, 4
.incbin "baserom.gba", '\t, 4
.incbin "baserom.gba", '9 - '0, 1
.incbin "baserom.gba", '", 4
