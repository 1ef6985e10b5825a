        MVI A,0FH
        OUT 21H
        MVI A,0F0H
        OUT 21H
        OUT 22H
        HLT
