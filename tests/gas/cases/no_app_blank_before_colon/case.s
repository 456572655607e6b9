#NO_APP
.macro first x:vararg
.incbin "baserom.gba", 0x100, 4
.endm
first : nop
.incbin "baserom.gba", 0x200, 4
