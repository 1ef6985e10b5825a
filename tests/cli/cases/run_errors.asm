        MVI A,300
        HLT
