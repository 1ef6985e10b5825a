        LXI HL,1234H
        SHLD 2FFFH
        HLT
