.ifdef LATER
.incbin "baserom.gba", 0x200, 4
.endif
.set LATER, 1
.ifdef LATER
.incbin "baserom.gba", 0x100, 4
.endif
.ifndef NEVER
.incbin "baserom.gba", 0x104, 4
.endif
.ifnotdef NEVER
.incbin "baserom.gba", 0x108, 4
.endif
.ifndef LATER
.incbin "baserom.gba", 0x204, 4
.else
.incbin "baserom.gba", 0x10c, 4
.endif
.ifdef FROM_COMMAND_LINE
.incbin "baserom.gba", 0x110, 4
.endif
