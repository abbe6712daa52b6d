; Heater thermostat on port 03: the heater goes on below 22 degrees and off at or above them.
START:
	IN 03		; AL = 1 at or above 22 degrees, else 0
	AND AL,01
	JZ COLD
	MOV AL,00	; warm enough: heater off
	OUT 03
	JMP START
COLD:
	MOV AL,80	; too cold: heater on
	OUT 03
	JMP START
	END
