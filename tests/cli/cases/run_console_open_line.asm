        MVI A,41H
        OUT 0F0H
        HLT
