; Where does the time go? The inner loop of DELAY runs 48 times.
	LXI SP,3000H
	MVI B,10H
LOOP:	CALL DELAY
	DCR B
	JNZ LOOP
	HLT
DELAY:	MVI C,03H
WAIT:	DCR C
	JNZ WAIT
	RET
