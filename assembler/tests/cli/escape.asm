; [2J]0;owned a comment
	MOV AL,[31m
	END
