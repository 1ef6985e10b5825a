        Db 08H
        MVI A,1
        HLT
