.if 1
  .if 0
    .incbin "baserom.gba", 0x200, 4
  .else
    .incbin "baserom.gba", 0x100, 4
    .if 1
      .incbin "baserom.gba", 0x104, 4
    .endif
  .endif
.else
  .if 1
    .incbin "baserom.gba", 0x204, 4
  .else
    .incbin "baserom.gba", 0x208, 4
  .endif
.endif
.if 0
  .if 1
    .incbin "baserom.gba", 0x20c, 4
  .elseif 1
    .incbin "baserom.gba", 0x210, 4
  .else
    .incbin "baserom.gba", 0x214, 4
  .endif
.elseif 1
  .incbin "baserom.gba", 0x108, 4
.endif
