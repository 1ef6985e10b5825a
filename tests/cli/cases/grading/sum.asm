; The sum of two bytes and the switches, with the carries counted.
        Org 2000H
        MVI A,08H       ; RST 7.5 unmasked
        SIM
        EI
        MVI C,00H
        LDA 2050H
        MOV B,A
        LDA 2051H
        ADD B
        JNC NOCY1
        INR C
NOCY1:  MOV B,A
        IN 22H
        ADD B
        JNC NOCY2
        INR C
NOCY2:  STA 2052H
        OUT 21H
        MOV A,C
        STA 2053H
        HLT

        Org 003CH       ; RST 7.5: count it
        LXI HL,2060H
        INR M
        EI
        RET
