; One cycle of the traffic lights, then halt.
	MOV AL,84	; left red, right green
	OUT 01
	MOV AL,88	; left red, right amber
	OUT 01
	MOV AL,90	; both red
	OUT 01
	MOV AL,30	; left green, right red
	OUT 01
	MOV AL,50	; left amber, right red
	OUT 01
	MOV AL,90	; both red
	OUT 01
	HALT
	END
