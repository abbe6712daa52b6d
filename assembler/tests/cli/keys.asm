; echo keys to the screen until Enter
	MOV BL,C0
READ:	IN 00
	CMP AL,0D
	JZ DONE
	MOV [BL],AL
	INC BL
	JMP READ
DONE:	HALT
	END
