org 10
start: mov bl,c0
 mov al,41
loop: mov [bl],al
 inc bl
 inc al
 cmp al,5b
 jnz loop
 db "Hi, there;"
 db 7f
 call 50
 int 02
 out 01
 in 00
 push al
 pop bl
 pushf
 popf
 mov cl,[dl]
 mov [cl],dl
 cmp al,[40]
 halt
end
