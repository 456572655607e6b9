.include "open.inc"
.incbin "baserom.gba", 0x104, 4
.endm
m
