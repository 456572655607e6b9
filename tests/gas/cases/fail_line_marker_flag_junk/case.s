# 21 "f.s" 2 "g.s" ; .incbin "baserom.gba", 0x10, 4
