; Doubles the byte at 2050H into 2051H through a subroutine.
        LDA 2050H
        CALL DOUBLE
        STA 2051H
        HLT
DOUBLE: PUSH BC
        ADD A
        POP BC
        RET
