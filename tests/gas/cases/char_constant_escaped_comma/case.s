.incbin "baserom.gba", '\,, 4
.macro take offset, count=4
.incbin "baserom.gba", \offset, \count
.endm
take '\,
take 0x100 + '\,, 8
take ',
take '\ , 2
.irp offset, '\,, 0x200
.incbin "baserom.gba", \offset, 4
.endr
