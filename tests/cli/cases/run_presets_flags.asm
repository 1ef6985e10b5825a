        JZ done
        MVI A,1
done:   HLT
