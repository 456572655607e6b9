.warning "careful"
.warning
.endm
.endr
.incbin "baserom.gba", 0x100, 4
