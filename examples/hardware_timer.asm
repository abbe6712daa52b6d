; Hardware-timer interrupt: the handler at 50 counts the ticks and shows the count on the traffic lights.
	JMP START
	DB 50		; cell 02: the hardware interrupt's vector, the handler's address
START:
	MOV CL,00	; the tick count
	STI		; let the timer interrupt
IDLE:
	NOP
	JMP IDLE

	ORG 50
	PUSH AL		; the handler keeps AL and the flags of the interrupted program
	PUSHF
	INC CL
	PUSH CL
	POP AL
	SHL AL		; the count's six low bits on the six lamps (bits 7 to 2)
	SHL AL
	OUT 01
	POPF
	POP AL
	IRET
	END
