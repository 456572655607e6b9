.incbin "baserom.gba", 'a1, 4
.incbin "baserom.gba", '\03, 4
