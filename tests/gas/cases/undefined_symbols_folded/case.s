lab:
.word 0
.incbin "baserom.gba", NOPE - NOPE + 0x100, 4
.incbin "baserom.gba", NOPE * 0 + 0x104, 4
.incbin "baserom.gba", 0x108 + (0 & NOPE), 4
.incbin "baserom.gba", lab - lab + 0x10c, 4
.incbin "baserom.gba", 0x110 + (3 + NOPE - (NOPE + 1)), 4
.incbin "baserom.gba", 0x120 + (NOPE ^ NOPE), 4
.if NOPE == 0
.incbin "baserom.gba", 0x200, 4
.else
.incbin "baserom.gba", 0x204, 4
.endif
.if NOPE <> 5
.incbin "baserom.gba", 0x208, 4
.endif
.if NOPE == OTHER
.incbin "baserom.gba", 0x20c, 4
.endif
.if NOPE + 1 > NOPE
.incbin "baserom.gba", 0x210, 4
.endif
.if lab == NOPE
.incbin "baserom.gba", 0x218, 4
.endif
.if . - . == 0
.incbin "baserom.gba", 0x21c, 4
.endif
