here: .incbin "baserom.gba", here, 4
