; heater on, wait for the thermostat, then off
	MOV AL,80
	OUT 03
WAIT:	IN 03
	CMP AL,1
	JNZ WAIT
	MOV AL,0
	OUT 03
	HALT
END
