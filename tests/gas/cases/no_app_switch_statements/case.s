#NO_APP
.byte 1 ;#APP
.byte 2 @ ; .incbin "baserom.gba", 0x10, 4
.byte 3 ; #NO_APP
.ifc a  b,a b
.incbin "baserom.gba", 0x20, 4
.endif
lab: #APP
.byte 4 @ ; .incbin "baserom.gba", 0x30, 4
.byte 5 ; #NO_APP
.byte 6 ; #APP ; .incbin "baserom.gba", 0x50, 4
  #APP
.byte 7 @ ; .incbin "baserom.gba", 0x40, 4
