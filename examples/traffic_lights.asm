; Traffic lights on port 01: both sets change in turn, the left red while the right is green.
START:
	MOV AL,84	; left red, right green
	OUT 01
	MOV AL,88	; left red, right amber
	OUT 01
	MOV AL,D0	; left red and amber, right red
	OUT 01
	MOV AL,30	; left green, right red
	OUT 01
	MOV AL,50	; left amber, right red
	OUT 01
	MOV AL,98	; left red, right red and amber
	OUT 01
	JMP START
	END
