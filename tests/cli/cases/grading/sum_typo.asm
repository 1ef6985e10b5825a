; Does not assemble.
        Org 2000H
        LDA 2050H
        MOVE B,A
        HLT
