Org 0
NOP
