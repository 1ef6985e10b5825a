; three bad lines
        MVI A,300
        NOP
        FOO
        Db 1,,2
