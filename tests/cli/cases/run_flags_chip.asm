; MVI A,3EH / SUB A: the chip sets AC, the simulator's rules clear it.
	MVI A,3EH
	SUB A
	HLT
