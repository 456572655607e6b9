.rept 3
.incbin "baserom.gba", 0x100, 4
.exitm
.incbin "baserom.gba", 0x200, 4
.endr
i = 0
.rept 10
.if i == 3
.exitm
.endif
.incbin "baserom.gba", 0x110 + i * 4, 4
i = i + 1
.endr
.incbin "baserom.gba", 0x120, 4
