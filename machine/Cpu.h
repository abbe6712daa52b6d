#pragma once
// The instruction groups that ExecuteInstruction hands each opcode to. Internal to the machine:
// every handler works on the machine object's fields and routines, and every one is called only
// after the fetch has checked the opcode and that the whole instruction lies in RAM.

#include <cstdint>

#include "machine/Taaa.h"

namespace ferrule::cpu {

// The fault messages of the running program.
inline constexpr const char* kIllegalOpcode = "Illegal op code not recognised by CPU.";
inline constexpr const char* kBeyondMemory = "Can not execute code beyond the end of memory.";
inline constexpr const char* kInvalidRegister = "Invalid register in machine code.";
inline constexpr const char* kJumpBeyondMemory = "Can not jump beyond end of memory.";
inline constexpr const char* kStackOverflow = "Stack overflow.";
inline constexpr const char* kStackUnderflow = "Stack underflow.";
inline constexpr const char* kBadPort = "I/O Ports 0..F are available.";

// An error stop of the running program, reported at the current token.
void Fault(Taaa& m, const char* message);
// IP := IP + n through SetRegister, no flags (an unsigned IP comes back to its signed form).
inline void AdvanceIP(Taaa& m, int n) { m.SetRegister(IP, m.reg[IP] + n, false); }
// The byte of a value: its low 8 bits, 0..255.
inline int ByteOf(int v) { return v & 0xFF; }

// Instruction groups (Execute.cpp).
void ArithmeticLogic(Taaa& m, uint8_t op); // A0..A3, A6, AA..AC, B0..B3, B6, BA..BC
void SingleRegister(Taaa& m, uint8_t op);  // 9A..9D, A4, A5, AD
void Move(Taaa& m, uint8_t op);            // D0..D4
void Compare(Taaa& m, uint8_t op);         // DA..DC
void Jump(Taaa& m, uint8_t op);            // C0..C6

// Stack, subroutines and interrupts (StackOps.cpp).
void DecreaseSp(Taaa& m);                  // SP - 1, or "Stack overflow." with SP staying 00
void Push(Taaa& m, int value);             // write at SP, then DecreaseSp
bool PopAllowed(Taaa& m);                  // false (after "Stack underflow.") when SP is at BF or above
int16_t Pop(Taaa& m);                      // SP + 1, then the cell at SP
void JumpUnsigned(Taaa& m, int target);    // IP := target, held as 0..255
void PushReg(Taaa& m);                     // E0
void PopReg(Taaa& m);                      // E1
void PushFlags(Taaa& m);                   // EA
void PopFlags(Taaa& m);                    // EB
void Call(Taaa& m);                        // CA
void Return(Taaa& m);                      // CB, CD
void SoftwareInterrupt(Taaa& m);           // CC
void SetInterruptFlag(Taaa& m, bool on);   // FC, FD

// Ports (Ports.cpp).
void In(Taaa& m);                          // F0
void Out(Taaa& m);                         // F1

} // namespace ferrule::cpu
