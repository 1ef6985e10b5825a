        PUSH BC
        HLT
