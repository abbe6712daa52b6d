NOP
ικ NOP
END
