lab: .incbin "baserom.gba", 0x100, 4
.ifdef lab
.incbin "baserom.gba", 0x104, 4
.endif
.ifdef ﻿lab
.incbin "baserom.gba", 0x108, 4
.endif
lab: .incbin "baserom.gba", 0x10c, 4
.include "marked.inc"
.ifdef ﻿inc
.incbin "baserom.gba", 0x110, 4
.endif
