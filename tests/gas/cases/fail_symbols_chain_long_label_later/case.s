n = NOPE
.rept 30000
n = n + 1
.endr
.incbin "baserom.gba", (n - NOPE) / 1000, 4
NOPE:
.incbin "baserom.gba", n, 4
