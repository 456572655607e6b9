n = NOPE
n = n + 1
a: nop
b:
.if b - a
NOPE = 2
.endif
NOPE = 3
.incbin "baserom.gba", n, 4
