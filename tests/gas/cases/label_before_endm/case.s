.macro m
.incbin "baserom.gba", 0x100, 4
lab: .endm
m
.macro n
.incbin "baserom.gba", 0x104, 4
first: second: .endm
n
