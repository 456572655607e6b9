.ifeqs "a","a"
.incbin "baserom.gba", 0x100, 4
.endif
.ifeqs "a b", "a b"
.incbin "baserom.gba", 0x104, 4
.endif
.ifeqs "a,b","a,b"
.incbin "baserom.gba", 0x108, 4
.endif
.ifeqs "A","a"
.incbin "baserom.gba", 0x200, 4
.endif
.ifnes "a","b"
.incbin "baserom.gba", 0x10c, 4
.endif
.ifnes "a","a"
.incbin "baserom.gba", 0x204, 4
.else
.incbin "baserom.gba", 0x110, 4
.endif
