.ifc 'ab','ab'
.incbin "baserom.gba", 0x200, 4
.else
.incbin "baserom.gba", 0x100, 4
.endif
.ifnc 'ab','ab'
.incbin "baserom.gba", 0x204, 4
.endif
.ifc 'a','a'
.incbin "baserom.gba", 0x104, 4
.endif
.ifc 'a',97
.incbin "baserom.gba", 0x108, 4
.endif
.ifc x'bc',x'bc';.incbin "baserom.gba", 0x208, 4
.else
.incbin "baserom.gba", 0x10c, 4
.endif
.ifc '\n','\n'
.incbin "baserom.gba", 0x110, 4
.endif
.ifc '\t,9
.incbin "baserom.gba", 0x114, 4
.endif
.ifc '\1',49
.incbin "baserom.gba", 0x118, 4
.endif
