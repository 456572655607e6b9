# 12 "f.s" 3+1 ; .incbin "baserom.gba", 0x10, 4
