; Counts down from 5 and shows each value on port A.
        Org 2000H
start:  MVI B,5
loop:   MOV A,B
        OUT 21H
        DCR B
        JNZ loop
        HLT
