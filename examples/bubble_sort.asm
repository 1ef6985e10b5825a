; Lab 5: bubble sort
; Sorts the 8 bytes at 2050H into ascending order in place. Each pass compares every
; pair of neighbours and swaps them when the first is larger; after pass n the n largest
; numbers are in their places, so 7 passes are enough for 8 numbers.
;
; Expected result, from: vantrix-cli run --dump 2050:8 bubble_sort.asm
;   2050: 07 12 12 33 45 60 99 F0
;   stop=halt B=00
        Org 2000H
        MVI B,7         ; passes: one less than the count
pass:   LXI HL,2050H
        MVI C,7         ; comparisons in a pass
cmp:    MOV A,M         ; A = this number
        INX HL
        CMP M           ; compare with the next one
        JC inorder      ; A < next: in order
        JZ inorder      ; equal: in order
        MOV D,M         ; swap: the next one goes back ...
        MOV M,A         ; ... and this one forward
        DCX HL
        MOV M,D
        INX HL
inorder: DCR C
        JNZ cmp
        DCR B
        JNZ pass
        HLT

        Org 2050H
        Db 45H,12H,0F0H,07H,33H,99H,12H,60H
