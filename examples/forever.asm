; Never stops by itself: counts C up for ever.
        Org 2000H
loop:   INR C
        JMP loop
