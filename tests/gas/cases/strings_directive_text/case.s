.ascii ".incbin \"baserom.gba\", 0x30, 4 @ ; x"; .incbin "baserom.gba", 0x100, 4
.ascii "\\"; .incbin "baserom.gba", 0x104, 4 @ x"
.ascii "/* "
.incbin "baserom.gba", 0x108, 4
.ascii " */"
.ascii "// .incbin \"baserom.gba\", 0x40, 4"
