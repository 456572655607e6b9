.incbin "baserom.gba", 1, /* a
b */ 1
.incbin "baserom.gba", 1, 0
.word 1 /* 
 */ ; .incbin "baserom.gba", 2, 0
.incbin "baserom.gba", 3, 0
