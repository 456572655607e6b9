.eqv E, NOPE
n = E
.rept 30000
n = n + 1
.endr
.incbin "baserom.gba", (n - NOPE) / 1000, 4
NOPE = 0x100 - 30000
NOPE = 0x200
.incbin "baserom.gba", n, 4
.incbin "baserom.gba", E, 4
