; Lab 9: a byte as two ASCII hex digits
; Turns the byte at 2050H (3CH) into the codes of its two hexadecimal digits: '3' (33H)
; at 2051H and 'C' (43H) at 2052H. Digits 0-9 become 30H-39H; A-F become 41H-46H, which
; is 7 more than 3AH-3FH.
;
; Expected result, from: vantrix-cli run --dump 2050:3 hex_ascii.asm
;   2050: 3C 33 43
;   stop=halt A=43 B=3C SP=3000
        Org 2000H
        LXI SP,3000H
        LDA 2050H
        MOV B,A         ; keep the byte
        RRC
        RRC
        RRC
        RRC             ; the high digit is now the low nibble
        CALL digit
        STA 2051H
        MOV A,B
        CALL digit      ; the low digit
        STA 2052H
        HLT

; digit: A = the ASCII code of the low nibble of A.
digit:  ANI 0FH
        CPI 10
        JC decimal      ; 0 to 9
        ADI 7           ; A to F: skip the 7 codes between '9' and 'A'
decimal: ADI 30H        ; '0'
        RET

        Org 2050H
        Db 3CH
