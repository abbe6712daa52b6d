#!/usr/bin/env python3
"""Compares two builds of ferrule-cli byte for byte: every fixture source and every example through
`list` and `run`, then random programs (fixed seeds) through `list`, `run` and `run --trace`.

    cli_diff.py OLD_CLI NEW_CLI REPO [COUNT]

Prints each difference and a summary; exits 1 when any output, stderr or exit code differs."""
import glob
import os
import random
import subprocess
import sys
import tempfile

REGS = ["AL", "BL", "CL", "DL"]
TWO_REG = ["ADD", "SUB", "MUL", "DIV", "MOD", "AND", "OR", "XOR", "CMP"]
ONE_REG = ["INC", "DEC", "NOT", "ROL", "ROR", "SHL", "SHR", "PUSH", "POP"]
JUMPS = ["JMP", "JZ", "JNZ", "JS", "JNS", "JO", "JNO"]
PLAIN = ["RET", "IRET", "PUSHF", "POPF", "STI", "CLI", "CLO", "NOP", "HALT"]


def random_line(rng, labels):
    kind = rng.randrange(10)
    h = lambda: "%02X" % rng.randrange(256)
    if kind == 0:
        return "DB " + h()
    if kind == 1:
        return "%s %s,%s" % (rng.choice(TWO_REG), rng.choice(REGS), rng.choice(REGS + [h()]))
    if kind == 2:
        return "%s %s" % (rng.choice(ONE_REG), rng.choice(REGS))
    if kind == 3:
        return "%s %s" % (rng.choice(JUMPS), rng.choice(labels))
    if kind == 4:
        forms = ["MOV %s,%s" % (rng.choice(REGS), h()), "MOV %s,[%s]" % (rng.choice(REGS), h()),
                 "MOV [%s],%s" % (h(), rng.choice(REGS)), "MOV %s,[%s]" % (rng.choice(REGS), rng.choice(REGS)),
                 "MOV [%s],%s" % (rng.choice(REGS), rng.choice(REGS))]
        return rng.choice(forms)
    if kind == 5:
        return "%s %02X" % (rng.choice(["IN", "OUT"]), rng.randrange(0x12))
    if kind == 6:
        return "%s %s" % (rng.choice(["CALL", "INT"]), h())
    if kind == 7:
        return rng.choice(PLAIN)
    if kind == 8:
        return "CMP %s,[%s]" % (rng.choice(REGS), h())
    return "MOV %s,%s" % (rng.choice(REGS), h())


def random_program(rng):
    labels = ["L%d" % i for i in range(4)]
    lines = []
    for _ in range(rng.randrange(1, 60)):
        lines.append("\t" + random_line(rng, labels))
    for label in labels:
        if rng.randrange(10):
            lines.insert(rng.randrange(len(lines) + 1), label + ":")
    if rng.randrange(10):
        lines.append("\tEND")
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def outcome(cli, args):
    p = subprocess.run([cli] + args, capture_output=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def main():
    old, new, repo = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    runs = []
    files = sorted(glob.glob(os.path.join(repo, "assembler/tests/cli/**/*.asm"), recursive=True) +
                   glob.glob(os.path.join(repo, "examples/*.asm")))
    for f in files:
        runs += [["list", f], ["run", f], ["run", f, "--trace", "--steps", "3000", "--timer", "7", "--keys", "ab"],
                 ["run", f, "--steps", "20000", "--timer", "50", "--heater", "9", "--keys", "xyz"]]
    tmp = tempfile.mkdtemp(prefix="cli_diff.")
    for seed in range(count):
        rng = random.Random(seed)
        path = os.path.join(tmp, "p%04d.asm" % seed)
        with open(path, "wb") as out:
            out.write(random_program(rng))
        runs += [["list", path], ["run", path, "--steps", "5000", "--keys", "q"],
                 ["run", path, "--trace", "--steps", "400", "--timer", str(rng.randrange(1, 40))]]
    differ = 0
    for args in runs:
        a, b = outcome(old, args), outcome(new, args)
        if a != b:
            differ += 1
            if differ <= 10:
                print("DIFFERS:", " ".join(args))
    print("%d fixture/example sources, %d random programs, %d runs, %d differ" % (len(files), count, len(runs), differ))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
