; Demo
START: MOV AL,5 ; load

JMP START
END