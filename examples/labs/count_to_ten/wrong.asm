; Counts AL to 10, but wastes time in a delay loop at every count and never stores it.
	MOV AL,0
UP:
	MOV BL,4
WAIT:
	DEC BL
	JNZ WAIT
	INC AL
	CMP AL,0A
	JNZ UP
	HALT
	END
