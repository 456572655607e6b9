@ A string left open at the end of a line goes on on the next: what follows
@ its closing quote there is read. A bare newline is kept in it (with a
@ warning); one behind a backslash stands for a backslash and an "n".
	.ascii "ab
cd"; .incbin "baserom.gba", 0x10, 4
	.ascii "ab\
cd"; .incbin "baserom.gba", 0x20, 4
	.ascii "a

b" ; .incbin "baserom.gba", 0x30, 2
