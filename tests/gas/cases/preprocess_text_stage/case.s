#define BASE 0x800
.incrom BASE, 0x20
.incrom BASE + 0x40, 8
