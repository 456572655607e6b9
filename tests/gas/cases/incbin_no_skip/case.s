.incbin "baserom.gba"
.incbin "baserom.gba", , 4
