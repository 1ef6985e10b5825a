        JMP 0FFFFH
