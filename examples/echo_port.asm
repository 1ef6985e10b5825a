; Copies the switches of input port B (22H) to the LEDs of port A (21H), inverted.
        Org 2000H
        IN 22H
        CMA
        OUT 21H
        HLT
