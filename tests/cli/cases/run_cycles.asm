; Every kind of machine cycle, an interrupt leaving HLT among them.
        LXI SP,3000H
        LXI H,1234H
        DAD H
        PUSH H
        IN 22H
        OUT 21H
        MVI A,08H
        SIM
        EI
        CALL SUB1
        HLT
        HLT
SUB1:   MVI B,01H
        DCR B
        JNZ SUB1
        RET
        ORG 002CH
        INR C
        RET
