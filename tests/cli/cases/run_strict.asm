; Pushes without popping: RET returns to the pushed PSW.
        LDA 2050H
        CALL DOUBLE
        STA 2051H
        HLT
DOUBLE: PUSH PSW
        ADD A
        RET
