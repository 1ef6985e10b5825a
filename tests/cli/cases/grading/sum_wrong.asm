; Stores the wrong byte as the carry, pushes without popping and never halts.
        Org 2000H
        MVI A,08H
        SIM
        EI
        LDA 2050H
        MOV B,A
        LDA 2051H
        ADD B
        PUSH PSW
        MOV B,A
        IN 22H
        ADD B
        STA 2052H
        OUT 21H
        OUT 21H
        MOV A,B
        STA 2053H
LOOP:   JMP LOOP

        Org 003CH
        EI
        RET
