.macro m
.incbin "baserom.gba", 0x100, 4
.endm
.macro M
.incbin "baserom.gba", 0x104, 4
.endm
m
