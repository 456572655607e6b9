.include "deep.inc"
.incbin "baserom.gba", 0x300, 4
