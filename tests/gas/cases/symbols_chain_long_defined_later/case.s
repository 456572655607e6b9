n = NOPE
.rept 30000
n = n + 1
.endr
.incbin "baserom.gba", (n - NOPE) / 1000, 4
NOPE = 0x100 - 30000
.incbin "baserom.gba", n, 4
NOPE = 0x200
.incbin "baserom.gba", n, 4
k = n
.set n, n + 0x10
.incbin "baserom.gba", n, 4
.incbin "baserom.gba", k, 4
