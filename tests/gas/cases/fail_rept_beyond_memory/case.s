n = 0
.rept 100000000000
n = n + 1
.endr
.incbin "baserom.gba", 1, 1
