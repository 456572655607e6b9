.incbin "base.gba", 0x100, 4
.incbin "roms/base.gba", 0x104, 4
.incbin "./roms/base.gba", 0x108, 4
.incbin "roms/../roms/base.gba", 0x10c, 4
