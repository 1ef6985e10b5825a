        IN 21H
        HLT
