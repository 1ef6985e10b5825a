; Forgets the carries and the interrupt.
        Org 2000H
        LDA 2050H
        MOV B,A
        LDA 2051H
        ADD B
        MOV B,A
        IN 22H
        ADD B
        STA 2052H
        OUT 21H
        HLT
