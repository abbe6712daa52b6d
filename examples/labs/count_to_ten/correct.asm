; Counts AL from 0 to 10, keeps the count at 50, then halts.
	MOV AL,0
UP:
	INC AL
	CMP AL,0A
	JNZ UP
	MOV [50],AL
	HALT
	END
