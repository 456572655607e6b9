.include "deep.inc"
