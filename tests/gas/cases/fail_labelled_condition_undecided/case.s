.byte 1, 2, 3, 4
.if . == 4
lab: .endif
.incbin "baserom.gba", 0x100, 4
.endif
