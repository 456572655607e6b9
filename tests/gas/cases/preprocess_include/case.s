.incbin "baserom.gba", 0x10, 4
#include "data/maps.inc"
.incbin "baserom.gba", 0x20, 4
