        LXI HL,1234H
        SHLD 0FFFFH
