.macro take
.incbin "baserom.gba", 0x100, 4
.endm
﻿take
