MOV AL,BL
JMP NOWHERE
"unclosed
1ABC:
loop:
LOOP:
