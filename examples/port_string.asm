; Lab 12: a Db string written to a port
; Writes the characters of a text, one OUT at a time, to port A (21H) until the 0 byte
; that ends it. In the ports window the LEDs show each character's code; vantrix-cli
; with --console 21 prints them as text.
;
; Expected result, from: vantrix-cli run --console 21 port_string.asm
;   LAB 8085
;   stop=halt steps=53 A=00 H=20 L=18
        Org 2000H
        LXI HL,text
next:   MOV A,M
        CPI 0           ; the end of the text?
        JZ done
        OUT 21H
        INX HL
        JMP next
done:   HLT

text:   Db 'LAB 8085',0
