; Lab 3: block transfer
; Copies the 8 bytes at 2050H to 2060H, one byte at a time: HL points into the source,
; DE into the destination, C counts the bytes still to copy.
;
; Expected result, from: vantrix-cli run --dump 2060:8 block_move.asm
;   2060: 11 22 33 44 55 66 77 88
;   stop=halt C=00 H=20 L=58 D=20 E=68
        Org 2000H
        LXI HL,2050H    ; source
        LXI DE,2060H    ; destination
        MVI C,8         ; number of bytes
next:   MOV A,M         ; read a byte from the source ...
        STAX DE         ; ... and write it to the destination
        INX HL
        INX DE
        DCR C
        JNZ next        ; until C reaches 0
        HLT

        Org 2050H
        Db 11H,22H,33H,44H,55H,66H,77H,88H
