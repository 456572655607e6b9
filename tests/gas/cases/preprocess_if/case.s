#if 0
.incbin "baserom.gba", 0x0, 0x10
#endif
#ifdef NOT_DEFINED
.incbin "baserom.gba", 0x10, 0x10
#else
.incbin "baserom.gba", 0x20, 0x10
#endif
#define FEATURE
#ifdef FEATURE
.incbin "baserom.gba", 0x40, 8
#endif
#if defined(FEATURE) && 0
.incbin "baserom.gba", 0x80, 8
#elif 1
.incbin "baserom.gba", 0x90, 4
#endif
