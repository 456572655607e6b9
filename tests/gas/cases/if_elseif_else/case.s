.if 1
.incbin "baserom.gba", 0x100, 4
.elseif 1
.incbin "baserom.gba", 0x200, 4
.else
.incbin "baserom.gba", 0x300, 4
.endif
.if 0
.incbin "baserom.gba", 0x200, 4
.elseif 2 - 2
.incbin "baserom.gba", 0x204, 4
.elseif 5
.incbin "baserom.gba", 0x104, 4
.elseif 1
.incbin "baserom.gba", 0x208, 4
.else
.incbin "baserom.gba", 0x20c, 4
.endif
.if 0
.elseif 0
.else
.incbin "baserom.gba", 0x108, 4
.endif
.if -1
.incbin "baserom.gba", 0x10c, 4
.endif
