.ifeqs "a","a"
.incbin "baserom.gba", 0x100, 4
.endif
.ifeqs "a","a" 'b
.incbin "baserom.gba", 0x104, 4
.endif
