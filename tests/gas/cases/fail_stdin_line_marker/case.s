.incbin "baserom.gba", 0x100, 4
# 10 "data/real.s"

.incbin "baserom.gba", UNDEFINED, 4
