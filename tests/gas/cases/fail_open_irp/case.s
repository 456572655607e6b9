.irp x, 1, 2
.incbin "baserom.gba", 0x100 + \x, 4
