#12 "f.s"
.err
