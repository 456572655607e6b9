.incbin "baserom.gba", PLUS, 4
.incbin "baserom.gba", OCTAL, 4
.incbin "baserom.gba", OCTAL_STOP, 4
.incbin "baserom.gba", UPPER, 4
.incbin "baserom.gba", NO_HEX_DIGIT, 4
.incbin "baserom.gba", DECIMAL, 4
.incbin "baserom.gba", 0x400 + MINUS_ZERO, 4
