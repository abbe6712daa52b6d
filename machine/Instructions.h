#pragma once
// The fault messages of the running program, shared by the CPU's instruction groups.

namespace ferrule::faults {

inline constexpr const char* kIllegalOpcode = "Illegal op code not recognised by CPU.";
inline constexpr const char* kBeyondMemory = "Can not execute code beyond the end of memory.";
inline constexpr const char* kInvalidRegister = "Invalid register in machine code.";
inline constexpr const char* kJumpBeyondMemory = "Can not jump beyond end of memory.";
inline constexpr const char* kStackOverflow = "Stack overflow.";
inline constexpr const char* kStackUnderflow = "Stack underflow.";
inline constexpr const char* kBadPort = "I/O Ports 0..F are available.";

// A register code names AL, BL, CL or DL when its low 8 bits are 0..3.
constexpr bool IsValidRegister(int code) { return (code & 0xFF) <= 3; }
// The byte of a value: its low 8 bits, 0..255.
constexpr int ByteOf(int v) { return v & 0xFF; }

} // namespace ferrule::faults
