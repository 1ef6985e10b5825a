; Where did each value come from? The byte at 2050H is written twice; the last write wins.
	MVI A,05H
	MVI B,03H
	LXI H,2050H
	MOV M,A
	INR A
	MOV M,B
	PUSH B
	HLT
