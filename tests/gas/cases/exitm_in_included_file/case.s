.rept 2
.include "exits.inc"
.incbin "baserom.gba", 0x108, 4
.endr
.include "exits.inc"
.incbin "baserom.gba", 0x10c, 4
