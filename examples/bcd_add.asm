; Lab 2: BCD addition with DAA
; Adds the two-digit BCD numbers at 2050H and 2051H: 58 + 67 = 125. The last two digits
; (25H) go to 2052H, the hundreds digit (01H) to 2053H.
; ADD gives BFH; DAA adds 06H because the low digit (F) is above 9, and 60H because the
; sum before the correction (BFH) is above 99H, which sets CY.
;
; Expected result, from: vantrix-cli run --dump 2050:4 bcd_add.asm
;   2050: 58 67 25 01
;   stop=halt A=01
        Org 2000H
        LDA 2050H
        MOV B,A         ; B = first number
        LDA 2051H       ; A = second number
        ADD B           ; binary sum: BFH
        DAA             ; decimal adjust: 25H and CY = 1
        STA 2052H
        MVI A,0
        ACI 0           ; the carry is the hundreds digit
        STA 2053H
        HLT

        Org 2050H
        Db 58H,67H      ; BCD 58 and 67
