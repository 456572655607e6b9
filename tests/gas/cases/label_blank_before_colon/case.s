first : .incbin "baserom.gba", 0x100, 4
second	:	third : .incbin "baserom.gba", 0x104, 4
.macro m
.incbin "baserom.gba", 0x108, 4
close : .endm
m
.if 0
skipped : .else
.incbin "baserom.gba", 0x200, 4
.endif
