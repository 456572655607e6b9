.incbin "baserom.gba", 0x10, 4
#include "data/bad.inc"
