; Writes a greeting, one character per OUT to port 01H (run with --console 01).
        Org 2000H
        LXI HL,text
next:   MOV A,M
        CPI 0
        JZ done
        OUT 01H
        INX HL
        JMP next
done:   HLT
text:   Db 'Hello, 8085!',0AH,0
