

NOP

  
	

NOPNOP


END
