        MVI A,08H
        SIM
        EI
        HLT
        INR C
        HLT
        Org 002CH
        INR B
        EI
        RET
