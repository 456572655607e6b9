.ifeq 0
.incbin "baserom.gba", 0x100, 4
.endif
.ifeq 1
.incbin "baserom.gba", 0x200, 4
.endif
.ifne 2
.incbin "baserom.gba", 0x104, 4
.endif
.ifgt 1
.incbin "baserom.gba", 0x108, 4
.endif
.ifgt 0
.incbin "baserom.gba", 0x204, 4
.endif
.ifge 0
.incbin "baserom.gba", 0x10c, 4
.endif
.ifge -1
.incbin "baserom.gba", 0x208, 4
.endif
.iflt -1
.incbin "baserom.gba", 0x110, 4
.endif
.iflt 0
.incbin "baserom.gba", 0x20c, 4
.endif
.ifle 0
.incbin "baserom.gba", 0x114, 4
.endif
.ifle 1
.incbin "baserom.gba", 0x210, 4
.else
.incbin "baserom.gba", 0x118, 4
.endif
