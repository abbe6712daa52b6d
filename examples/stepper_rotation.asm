; Stepper motor on port 05: the rotor turns clockwise for ever in half steps of 5 degrees.
	JMP START
	DB 01		; the eight half-step patterns from address 02 on
	DB 03
	DB 02
	DB 06
	DB 04
	DB 0C
	DB 08
	DB 09
START:
	MOV BL,02
NEXT:
	MOV AL,[BL]
	OUT 05
	INC BL
	CMP BL,0A
	JNZ NEXT
	JMP START
	END
