.incbin "baserom.gba", 0x100, 4
# 10 "data/real.s"
.incbin "baserom.gba", 0x104, 4
# 1 "include/other.inc" 1
.incbin "baserom.gba", 0x108, 4
