#NO_APP
.macro m
.byte 1 @ ; .incbin "baserom.gba", 0x10, 4
.byte 2 /* ; .incbin "baserom.gba", 0x20, 4 */ ; .byte 3
.byte 4 // ; .incbin "baserom.gba", 0x30, 4
.byte 5 ; # ; .incbin "baserom.gba", 0x40, 4
# x ; .incbin "baserom.gba", 0x50, 4
.ascii "a@b" @ ; .incbin "baserom.gba", 0x60, 4
.incbin "baserom.gba", 0x70, 4
.endm
m
#APP
m
#NO_APP
.rept 2
.byte 6 @ ; .incbin "baserom.gba", 0x80, 4
.endr
.irp v, 7, 8
.byte \v @ ; .incbin "baserom.gba", 0x90, 4
.endr
