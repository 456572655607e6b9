.ifc a,a
.incbin "baserom.gba", 0x100, 4
.endif
.ifc a , a
.incbin "baserom.gba", 0x104, 4
.endif
.ifc a  b,a b
.incbin "baserom.gba", 0x108, 4
.endif
.ifc "a b","a b"
.incbin "baserom.gba", 0x10c, 4
.endif
.ifc ,
.incbin "baserom.gba", 0x110, 4
.endif
.ifc A,a
.incbin "baserom.gba", 0x200, 4
.endif
.ifc "a",a
.incbin "baserom.gba", 0x204, 4
.endif
.ifc ab,a b
.incbin "baserom.gba", 0x208, 4
.endif
.ifc a,a,b
.incbin "baserom.gba", 0x20c, 4
.endif
.ifc "a,b","a,b"
.incbin "baserom.gba", 0x210, 4
.endif
.ifnc a,b
.incbin "baserom.gba", 0x114, 4
.endif
.ifnc a,a
.incbin "baserom.gba", 0x214, 4
.else
.incbin "baserom.gba", 0x118, 4
.endif
