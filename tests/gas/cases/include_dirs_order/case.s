.include "both.inc"
.include "second.inc"
.include "here.inc"
