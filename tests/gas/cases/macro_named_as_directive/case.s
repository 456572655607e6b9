.macro .WORD a
.incbin "baserom.gba", 0x200, 4
.endm
.word 1
.incbin "baserom.gba", 0x100, 4
