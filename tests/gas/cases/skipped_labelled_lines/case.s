.if 0
lab: .else
.incbin "baserom.gba", 0x200, 4
1: .endif
.incbin "baserom.gba", 0x204, 4
other: .if 1
.incbin "baserom.gba", 0x208, 4
.else
.incbin "baserom.gba", 0x100, 4
.endif
