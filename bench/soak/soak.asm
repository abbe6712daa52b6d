; Soak program: every device once a loop, and a 16-bit count of its own loops in CL (high) and DL (low).
; One loop is 30 instructions; each 256th loop adds 2 (the carry into CL).
	JMP START
	DB 01		; the eight stepper half-steps from address 02 on
	DB 03
	DB 02
	DB 06
	DB 04
	DB 0C
	DB 08
	DB 09
START:
	MOV BL,C0	; next VDU cell
	MOV CL,00
	MOV DL,00
LOOP:
	PUSH DL
	POP AL
	OUT 01		; traffic lights show the low count
	OUT 02		; seven-segment displays too
	IN 03		; thermostat: 1 at or above the setting
	AND AL,01
	JZ COLD
	MOV AL,00	; warm: heater off
	JMP HEAT
COLD:
	MOV AL,80	; cold: heater on
	NOP		; both ways take the same number of instructions
HEAT:
	OUT 03
	MOV AL,15	; snake right 5
	OUT 04
	MOV AL,25	; and left 5 again, so it stays in the field
	OUT 04
	PUSH DL
	POP AL
	AND AL,07
	ADD AL,02
	MOV AL,[AL]	; the half-step for this loop: one step on from the last
	OUT 05
	PUSH DL
	POP AL
	AND AL,1F
	ADD AL,41	; A to ` in turn
	MOV [BL],AL	; into the VDU
	INC BL
	AND BL,3F
	OR BL,C0	; C0..FF round and round
	INC DL
	JNZ LOOP
	INC CL
	JMP LOOP
	END
