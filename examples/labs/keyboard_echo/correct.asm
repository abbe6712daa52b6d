; Echoes every key typed to the screen from C0 on; Enter ends the program.
	MOV BL,C0	; the top left character of the screen
NEXT:
	IN 00		; wait for a key
	CMP AL,0D	; Enter?
	JZ DONE
	MOV [BL],AL	; show it
	INC BL
	JMP NEXT
DONE:
	HALT
	END
