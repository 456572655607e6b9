.incbin "baserom.gba", 0x100, 4
.include "missing.inc"
