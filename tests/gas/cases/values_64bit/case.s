.incbin "baserom.gba", 0x100000000 - 0xFFFFFF00, 4
.incbin "baserom.gba", (1 << 40) >> 32, 4
.incbin "baserom.gba", 0xFFFFFFFFFFFFFFFF + 0x201, 4
.if 0x100000000
.incbin "baserom.gba", 0x300, 4
.endif
.ifgt 0x80000000
.incbin "baserom.gba", 0x304, 4
.endif
.iflt 0xFFFFFFFF
.incbin "baserom.gba", 0x400, 4
.endif
.iflt 0xFFFFFFFFFFFFFFFF
.incbin "baserom.gba", 0x308, 4
.endif
