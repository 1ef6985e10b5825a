; Counts down from 5 on port A, written as a textbook writes it.
; Assemble with the Intel dialect (Options: Dialect Intel, or vantrix-cli --dialect intel).
PORTA	EQU 21H
COUNT	EQU 5
	ORG 2000H
START:	MVI B,COUNT
LOOP:	MOV A,B
	OUT PORTA
	DCR B
	JNZ LOOP
	HLT
	END START
