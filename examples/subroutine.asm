; Calls a subroutine that doubles B three times, then stops.
        Org 2000H
        LXI SP,3000H
        MVI B,3
        CALL double
        CALL double
        CALL double
        HLT
double: MOV A,B
        ADD A
        MOV B,A
        RET
