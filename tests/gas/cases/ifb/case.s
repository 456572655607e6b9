.ifb
.incbin "baserom.gba", 0x100, 4
.endif
.ifb @ a comment is blank
.incbin "baserom.gba", 0x104, 4
.endif
.ifb a
.incbin "baserom.gba", 0x200, 4
.endif
.ifb ""
.incbin "baserom.gba", 0x204, 4
.endif
.ifb ,
.incbin "baserom.gba", 0x208, 4
.endif
.ifnb a
.incbin "baserom.gba", 0x108, 4
.endif
.ifnb
.incbin "baserom.gba", 0x20c, 4
.else
.incbin "baserom.gba", 0x10c, 4
.endif
