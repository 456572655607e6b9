.incbin "baserom.gba", BASE, 4
.incbin "baserom.gba", BASE + HEX, 4
.incbin "baserom.gba", OCT, 4
.incbin "baserom.gba", 0x400 + NEG, 4
.ifdef VERSION
.incbin "baserom.gba", 0x500 + VERSION * 4, 4
.endif
.if VERSION == 2
.incbin "baserom.gba", 0x600, 4
.else
.incbin "baserom.gba", 0x700, 4
.endif
