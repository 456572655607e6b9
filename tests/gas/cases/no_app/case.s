#NO_APP
.macro m a, b, c=0x200
.ifc \b,+
.incbin "baserom.gba", \a, 4
.incbin "baserom.gba", \c, 4
.else
.incbin "baserom.gba", \c, 4
.endif
.endm
m 0x100 + 0x104
.ifc a  b,a b
.incbin "baserom.gba", 0x208, 4
.else
.incbin "baserom.gba", 0x108, 4
.endif
#APP
m 0x10c + 4, 0x110 @ preprocessed again
#NO_APP
.ifc a  b,a  b
.incbin "baserom.gba", 0x114, 4
.endif
