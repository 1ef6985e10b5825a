; Subtracts two BCD numbers the way students try first.
        ORG 2000H
        LDA 2050
        MOV B,A
        LDA 2051H
        SUB B
        DAA
        STA 2052H
