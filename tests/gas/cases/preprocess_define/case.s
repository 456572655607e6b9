#define OFF 0x100
#define SIZE (0x20 + 4)
#define TABLE(n) (0x200 + (n) * 16)
.incbin "baserom.gba", OFF, SIZE
.incbin "baserom.gba", TABLE(3), 16
#undef OFF
OFF = 0x300
.incbin "baserom.gba", OFF, 2
