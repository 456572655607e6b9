.incbin "baserom.gba", 0x100, 4
.include "stop.inc"
.incbin "baserom.gba", 0x200, 4
