é = 0x100
.incbin "baserom.gba", é, 4
naïve = 0x200
.incbin "baserom.gba", naïve+4, 4
.macro prénom décalage
.incbin "baserom.gba", \décalage, 4
.endm
prénom 0x300
étiquette: .incbin "baserom.gba", 0x400, 4
.ifdef étiquette
.incbin "baserom.gba", 0x500, 4
.endif
符号 = 0x600
.incbin "baserom.gba", 符号, 4
