        MVI A,1
        NOP
        NOP
        HLT
