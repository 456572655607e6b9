.set abc, 0x100
.set ABC, 0x200
.set my.sym$1, 0x300
.set _x9, 0x400
	.incbin "baserom.gba", abc, 4
	.incbin "baserom.gba", ABC, 4
	.incbin "baserom.gba", my.sym$1, 4
	.incbin "baserom.gba", _x9, 4
