NOP ; one
   ; two
  ; three
ORG 30 ; here
; full
 ; after full
L: ; label

 ; after blank
DB "Hi" ; string
JMP L ; ?? here
END ; not listed
