; the interrupt finds the stack full
	CALL D0
	ORG D0
	MOV AL,C8
	MOV CL,BE
FILL:	PUSH AL
	DEC CL
	JNZ FILL
	STI
	NOP
	NOP
	ORG C8
	HALT
	ORG 20
	END
