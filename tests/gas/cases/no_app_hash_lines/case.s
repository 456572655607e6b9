#NO_APP
# 12 "f.s" ; .incbin "baserom.gba", 0x10, 4
# x @ y ; .incbin "baserom.gba", 0x20, 4
#APP ; .incbin "baserom.gba", 0x30, 4
.ifc a  b,a b
.incbin "baserom.gba", 0x38, 4
.endif
#APP 
.ifc a  b,a b
.incbin "baserom.gba", 0x3c, 4
.endif
#APP
.byte 1 @ ; .incbin "baserom.gba", 0x40, 4
#NO_APP 
.byte 2 @ ; .incbin "baserom.gba", 0x50, 4
