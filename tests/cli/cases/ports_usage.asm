; A kit with an 8255 at 80H-83H: read the switches, show them on the LEDs, inverted too.
        MVI A,89H
        OUT 83H         ; the 8255's control word: a latch like any port outside the block
        IN 81H
        OUT 80H
        CMA
        OUT 80H
        HLT
