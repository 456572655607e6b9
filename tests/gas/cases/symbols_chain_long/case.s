n = NOPE
.rept 30000
n = n + 1
.endr
.incbin "baserom.gba", 0, 4
m = NOPE
.rept 30000
.set m, m + 1
.endr
.incbin "baserom.gba", (m - NOPE) / 1000, 4
.incbin "baserom.gba", (m - n) + 0x40, 4
