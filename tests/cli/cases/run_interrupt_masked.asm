        MVI A,0EH
        SIM
        EI
        HLT
