.incbin "baserom.gba", 0x100, 4
.include "a.inc"
.include "sub/c.inc"
.incbin "baserom.gba", 0x110, 4
