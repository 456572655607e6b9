.ifc 'a b,97b
.incbin "baserom.gba", 0x100, 4
.endif
.ifc x 'a,x 97
.incbin "baserom.gba", 0x104, 4
.endif
.ifc 'a 'b,9798
.incbin "baserom.gba", 0x108, 4
.endif
.ifc 'a	,97
.incbin "baserom.gba", 0x10c, 4
.endif
.ifc '\
,10
.incbin "baserom.gba", 0x110, 4
.endif
