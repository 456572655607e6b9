# 12 "f.s" ; .incbin "baserom.gba", 0x10, 4
# 13 "f.s" 1 ; .incbin "baserom.gba", 0x20, 4 ; .byte 1
# 14 "f.s" 3 4 /* x */ ; .incbin "baserom.gba", 0x30, 4
# 15 "f.s" x ; .incbin "baserom.gba", 0x40, 4
# 16 ; .incbin "baserom.gba", 0x50, 4
# 17x "f.s" ; .incbin "baserom.gba", 0x60, 4
# 018 "f.s" ; .incbin "baserom.gba", 0x70, 4
# 19 "f.s" @ ; .incbin "baserom.gba", 0x80, 4
# abc ; .incbin "baserom.gba", 0x90, 4
#20 "f.s" 0x3 ; .incbin "baserom.gba", 0xa0, 4
# 21 "f.s" 3 "g.s" ; .incbin "baserom.gba", 0xb0, 4
# 99999999999 "f.s" ; .incbin "baserom.gba", 0xc0, 4
