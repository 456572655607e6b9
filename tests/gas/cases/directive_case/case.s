.INCBIN "baserom.gba", 0x100, 4
.InCbIn "baserom.gba", 0x104, 4
.SET A, 0x108
.IF 1
.Incbin "baserom.gba", A, 4
.ELSE
.incbin "baserom.gba", 0x300, 4
.ENDIF
.MACRO M
.INCBIN "baserom.gba", 0x10c, 4
.ENDM
M
.REPT 2
.incbin "baserom.gba", 0x110, 4
.ENDR
