.if 1
.incbin "baserom.gba", 0x100, 4
.endc
.ifdef nothing
.incbin "baserom.gba", 0x200, 4
.else
.incbin "baserom.gba", 0x104, 4
.endc
