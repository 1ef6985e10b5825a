MVI A,12H ; x
