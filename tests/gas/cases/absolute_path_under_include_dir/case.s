.incbin "/roms/base.gba", 0x100, 4
.include "/inc/more.s"
