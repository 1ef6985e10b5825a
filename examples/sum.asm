; Adds the numbers 1 to 10 and stores the sum at 2100H.
        Org 2000H
        MVI A,0
        MVI B,10
next:   ADD B
        DCR B
        JNZ next
        STA 2100H
        HLT
