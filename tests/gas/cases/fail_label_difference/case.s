first: .byte 1
second:
.incbin "baserom.gba", 0x100, second - first
