.incbin "/roms/base.gba", 0x104, 4
