; A subroutine that pushes without popping: its RET returns to the pushed word.
        LXI SP,3000H
        CALL SAVE
        HLT
SAVE:   LXI B,DONE
        PUSH B
        RET
DONE:   MVI A,1
        STA 2050
        HLT
