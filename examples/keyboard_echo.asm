; Keyboard echo to the VDU: every key typed appears on the screen from C0 on; Enter ends the program.
	MOV BL,C0	; the top left character of the screen
NEXT:
	IN 00		; wait for a key; its code arrives in AL
	CMP AL,0D	; Enter?
	JZ DONE
	MOV [BL],AL	; show it
	INC BL		; past FF the screen is full
	JNZ NEXT
DONE:
	HALT
	END
