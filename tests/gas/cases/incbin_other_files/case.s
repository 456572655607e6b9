.incbin "baserom.gba", 0x100, 4
.incbin "graphics/tiles.bin"
.incbin "graphics/tiles.bin", 0x10, 4
.incbin "graphics/made_by_the_build.bin", 0, 8
.incbin "baserom.gba", 0x104, 4
