.if 0
.incbin "baserom.gba", UNDEFINED, 4
.incbin "missing.bin"
.include "missing.inc"
.if UNDEFINED
.endif
this is not assembly at all
.macro m
.endif
.incbin "baserom.gba", 0x100, 4
.if 0
.rept 2
.endif
.incbin "baserom.gba", 0x104, 4
