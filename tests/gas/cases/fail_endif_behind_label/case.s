.if 0
.incbin "baserom.gba", 0x200, 4
lab: .endif
.incbin "baserom.gba", 0x100, 4
