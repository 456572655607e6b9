.macro take start:req, len=4
.incbin "baserom.gba", \start, \len
.endm
take
