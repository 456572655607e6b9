#1 "f.s" ; .incbin "baserom.gba", 0x10, 4
.incbin "baserom.gba", 0x20, 4
