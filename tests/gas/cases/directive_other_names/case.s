.rep 2
.incbin "baserom.gba", 0x100, 4
.endr
.irep x, 4, 8
.incbin "baserom.gba", 0x100 + \x, 4
.endr
.irepc c, 34
.incbin "baserom.gba", 0x100 + \c * 4, 4
.endr
.if 0
.incbin "baserom.gba", 0x200, 4
.elsec
.incbin "baserom.gba", 0x114, 4
.endc
.macro m
.incbin "baserom.gba", 0x118, 4
.mexit
.incbin "baserom.gba", 0x204, 4
.endm
m
.lsym local, 0x11c
.incbin "baserom.gba", local, 4
.thumb_set t, 0x120
.thumb_set t, 0x124
.incbin "baserom.gba", t, 4
