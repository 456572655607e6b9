.incbin "baserom.gba", 0x100, 4
.error "stopped here"
