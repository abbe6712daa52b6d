; Echoes the keys typed, but puts them all in the same screen cell.
	MOV BL,C0
NEXT:
	IN 00
	CMP AL,0D
	JZ DONE
	MOV [BL],AL
	JMP NEXT
DONE:
	HALT
	END
