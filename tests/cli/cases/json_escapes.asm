        MVI A,07H
        OUT 01H
        MVI A,0E9H
        OUT 01H
        HLT
