NOP

; lf only
JMP L
L: END
