; Snake and maze on port 04: a walk from the top left corner through the corridors to the bottom right.
	JMP START
	DB FF
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 45
	DB 1F
	DB 1F
	DB 1A
	DB 8F
	DB 8F
	DB 8F
	DB 8F
	DB 8F
	DB 1F
	DB 1F
	DB 1A
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 1F
	DB 1F
	DB 1A
	DB 8F
	DB 8F
	DB 8F
	DB 8F
	DB 8F
	DB 8F
	DB 8F
	DB 8A
	DB 2F
	DB 2F
	DB 2F
	DB 2F
	DB 2F
	DB 25
	DB 8F
	DB 8F
	DB 8A
	DB 1F
	DB 1F
	DB 1F
	DB 1F
	DB 1F
	DB 1F
	DB 1F
	DB 1F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4F
	DB 4A
	DB 00		; end of the walk
START:
	MOV BL,02	; the first move
NEXT:
	MOV AL,[BL]
	CMP AL,00
	JZ DONE
	OUT 04		; high nibble: 80 up, 40 down, 20 left, 10 right; low nibble: pixels
	INC BL
	JMP NEXT
DONE:
	HALT
	END
