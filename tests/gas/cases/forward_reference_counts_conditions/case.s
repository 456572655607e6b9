.macro take offset
.incbin "baserom.gba", \offset, 4
.endm
N = K + 1
K = 1
K = 3
.rept N
.incbin "baserom.gba", 0x100, 4
.endr
C = Z
Z = 0
Z = 1
.if C
.incbin "baserom.gba", 0x200, 4
.else
.incbin "baserom.gba", 0x300, 4
.endif
A = Q + 1
Q = 0x400
Q = 0x500
take A
take Q
