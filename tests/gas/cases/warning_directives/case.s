.warning "careful"
.warning
.endm
.endr
.incbin "baserom.gba", 0x100, 4
.rept 3
.warning "again"
.endr
