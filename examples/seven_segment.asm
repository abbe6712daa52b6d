; Seven-segment counter on port 02: the left display shows 0, the right one counts 0 to 9 for ever.
	JMP START
	DB FA		; 0  (the patterns start at address 02)
	DB 0A		; 1
	DB B6		; 2
	DB 9E		; 3
	DB 4E		; 4
	DB DC		; 5
	DB FC		; 6
	DB 8A		; 7
	DB FE		; 8
	DB DE		; 9
START:
	MOV AL,FA	; 0 on the left display (bit 0 clear)
	OUT 02
AGAIN:
	MOV BL,02	; address of the pattern of 0
NEXT:
	MOV AL,[BL]
	OR AL,01	; bit 0 set: the right display
	OUT 02
	INC BL
	CMP BL,0C	; past the pattern of 9?
	JNZ NEXT
	JMP AGAIN
	END
