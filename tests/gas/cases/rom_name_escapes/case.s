.incbin "base\162om.gba", 0x100, 4
.incbin "base\x72om.gba", 0x104, 4
.incbin "./baserom.gba", 0x108, 4
