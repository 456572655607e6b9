a: nop
b:
.if b - a
.irp v, "; .incbin"
.byte 1 \v "baserom.gba", 0x10, 4
.endr
.endif
