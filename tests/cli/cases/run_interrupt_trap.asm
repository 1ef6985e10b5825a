        HLT
        Org 0024H
        MVI A,24H
        HLT
