NOP
ORG 00
MOV AL,1 ; refused
END
