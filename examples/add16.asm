; Lab 7: 16-bit addition
; Adds the 16-bit numbers at 2050H (A5FFH) and 2052H (7B34H), both stored low byte
; first. The sum 2133H goes to 2054H and the carry (01H) to 2056H: A5FFH + 7B34H = 12133H.
;
; Expected result, from: vantrix-cli run --dump 2054:3 add16.asm
;   2054: 33 21 01
;   stop=halt H=21 L=33 D=A5 E=FF
        Org 2000H
        LHLD 2050H      ; HL = first number
        XCHG            ; DE = first number
        LHLD 2052H      ; HL = second number
        DAD DE          ; HL = HL + DE; CY = carry out of bit 15
        SHLD 2054H
        MVI A,0
        ACI 0
        STA 2056H       ; the carry
        HLT

        Org 2050H
        Db 0FFH,0A5H    ; A5FFH
        Db 34H,7BH      ; 7B34H
