start: .incbin "baserom.gba", 0x100, 4
a: b:	.incbin "baserom.gba", 0x104, 4
1: .incbin "baserom.gba", 0x108, 4
alone:
.L_local: .incbin "baserom.gba", 0x10c, 4
$dollar: .incbin "baserom.gba", 0x110, 4
