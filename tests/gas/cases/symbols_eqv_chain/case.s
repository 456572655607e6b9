.eqv s0, s1 + s1
.eqv s1, s2 + s2
.eqv s2, s3 + s3
.eqv s3, s4 + s4
.eqv s4, s5 + s5
.eqv s5, s6 + s6
.eqv s6, s7 + s7
.eqv s7, s8 + s8
.eqv s8, s9 + s9
.eqv s9, s10 + s10
.eqv s10, s11 + s11
.eqv s11, s12 + s12
.eqv s12, s13 + s13
.eqv s13, s14 + s14
.eqv s14, s15 + s15
.eqv s15, s16 + s16
s16 = 1
.incbin "baserom.gba", s0 >> 6, s2 >> 6
