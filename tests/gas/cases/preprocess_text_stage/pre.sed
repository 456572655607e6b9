s/^[ 	]*\.incrom[ 	][ 	]*/.incbin "baserom.gba", /
