; One cycle of the traffic lights, but the right set goes from green to red without amber.
	MOV AL,84	; left red, right green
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
