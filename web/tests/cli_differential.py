#!/usr/bin/env python3
"""Runs the native batch tool and its node build (ferrule-cli.js) on the same inputs and compares
stdout, stderr and the exit status byte for byte: every fixture of assembler/tests/cli/cases.txt,
every example (list, run, check against every lab) and generated random programs.

usage: cli_differential.py NATIVE_CLI NODE_CLI_JS SOURCE_ROOT [COUNT]"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

NATIVE, NODE_JS, ROOT = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
COUNT = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
FIXTURES = os.path.join(ROOT, "assembler", "tests", "cli")
EXAMPLES = os.path.join(ROOT, "examples")


# How long a case took is the one thing two runs of a report may differ in: it is compared as a mark.
TIMES = [(re.compile(rb'time="[0-9.]+"'), b'time="T"'), (re.compile(rb'"seconds":\s*[0-9.eE+-]+'), b'"seconds":T')]


def without_times(data):
    for pattern, mark in TIMES:
        data = pattern.sub(mark, data)
    return data


def run(tool, args, cwd):
    """One run of a tool; files the tool writes (--json, --junit) are read back into the result."""
    command = [NATIVE] if tool == "native" else ["node", NODE_JS]
    done = subprocess.run(command + args, cwd=cwd, capture_output=True, timeout=300)
    written = {}
    for i, a in enumerate(args[:-1]):
        if a in ("--json", "--junit"):
            path = os.path.join(cwd, args[i + 1])
            written[a] = without_times(open(path, "rb").read()) if os.path.exists(path) else None
            if os.path.exists(path):
                os.remove(path)
    return done.returncode, done.stdout, done.stderr, written


def compare(name, args, cwd):
    """None when both tools agree, else a description of the first difference."""
    native = run("native", args, cwd)
    node = run("node", args, cwd)
    if native == node:
        return None
    parts = ("exit status", "stdout", "stderr", "written files")
    which = next(p for p, a, b in zip(parts, native, node) if a != b)
    return f"{name}: {which} differs: native {native[parts.index(which)]!r:.300} node {node[parts.index(which)]!r:.300}"


def fixture_cases():
    for line in open(os.path.join(FIXTURES, "cases.txt"), encoding="utf-8"):
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        yield "fixture " + words[0], words[2:], FIXTURES


def example_cases():
    sources = sorted(f for f in os.listdir(EXAMPLES) if f.endswith(".asm"))
    for f in sources:
        yield "example list " + f, ["list", f], EXAMPLES
        yield "example run " + f, ["run", f, "--steps", "3000", "--timer", "7", "--heater", "3", "--keys", "a1\\n"], EXAMPLES
        yield "example trace " + f, ["run", f, "--steps", "300", "--trace", "--keys", "xy\\e"], EXAMPLES
    labs = os.path.join(EXAMPLES, "labs")
    for lab in sorted(f for f in os.listdir(labs) if f.endswith(".toml")):
        folder = os.path.join(labs, lab[:-5])
        lab_sources = sorted(os.path.join(folder, f) for f in os.listdir(folder)) if os.path.isdir(folder) else []
        every = lab_sources + [os.path.join(EXAMPLES, f) for f in sources]
        for jobs in ("1", "3"):
            yield (f"example check {lab} -j {jobs}",
                   ["check", os.path.join(labs, lab)] + every + ["-j", jobs, "--json", "r.json", "--junit", "r.xml"],
                   tempfile.mkdtemp(prefix="ferrule-diff-"))


REGISTERS = ["AL", "BL", "CL", "DL"]
TWO = ["ADD", "SUB", "MUL", "DIV", "MOD", "AND", "OR", "XOR", "CMP", "MOV"]
ONE = ["INC", "DEC", "NOT", "ROL", "ROR", "SHL", "SHR", "PUSH", "POP"]
NONE = ["NOP", "CLI", "STI", "PUSHF", "POPF", "RET", "IRET", "CLO", "HALT"]
JUMPS = ["JMP", "JZ", "JNZ", "JS", "JNS", "JO", "JNO", "CALL"]


def random_program(rng):
    """A short program of random instructions, with now and then a fault a student makes."""
    lines = []
    labels = [f"L{i}" for i in range(rng.randint(1, 4))]
    hexbyte = lambda: f"{rng.randrange(256):02X}"
    for _ in range(rng.randint(1, 30)):
        if rng.random() < 0.1:
            lines.append(rng.choice(labels) + ":")
        kind = rng.random()
        r = rng.choice(REGISTERS)
        if kind < 0.35:
            op = rng.choice(TWO)
            second = rng.choice([rng.choice(REGISTERS), hexbyte(), f"[{hexbyte()}]", f"[{rng.choice(REGISTERS)}]"])
            first = r if rng.random() < 0.8 else f"[{hexbyte()}]"
            lines.append(f"\t{op} {first},{second}")
        elif kind < 0.55:
            lines.append(f"\t{rng.choice(ONE)} {r}")
        elif kind < 0.65:
            lines.append("\t" + rng.choice(NONE))
        elif kind < 0.8:
            lines.append(f"\t{rng.choice(JUMPS)} {rng.choice(labels + [hexbyte()])}")
        elif kind < 0.9:
            lines.append(f"\t{rng.choice(['OUT', 'IN'])} {rng.randrange(16):02X}")
        elif kind < 0.95:
            lines.append(f"\tDB {hexbyte()}" if rng.random() < 0.7 else f'\tDB "{rng.choice(["Hi", "x;y", "AB"])}"')
        else:
            lines.append(rng.choice(["\tORG 40", "\tINT 02", "\tMOV AL,", "\tFOO BL", "\tMOV SP,30", "\t; note"]))
    for label in labels:
        if rng.random() < 0.8:
            lines.insert(rng.randrange(len(lines) + 1), label + ":")
    if rng.random() < 0.9:
        lines.append("\tEND")
    return "\r\n".join(lines) + ("\r\n" if rng.random() < 0.8 else "")


def random_cases(count):
    rng = random.Random(18)
    folder = tempfile.mkdtemp(prefix="ferrule-diff-random-")
    for i in range(count):
        name = f"p{i:04d}.asm"
        with open(os.path.join(folder, name), "w", encoding="latin-1", newline="") as f:
            f.write(random_program(rng))
        if i % 3 == 0:
            yield f"random list {name}", ["list", name], folder
        options = ["--steps", str(rng.choice([50, 400, 2000])), "--trace"] if rng.random() < 0.5 else []
        if rng.random() < 0.5:
            options += ["--timer", str(rng.randint(1, 40))]
        if rng.random() < 0.3:
            options += ["--heater", str(rng.randint(1, 40))]
        if rng.random() < 0.5:
            options += ["--keys", rng.choice(["a", "Hello\\n", "\\x00\\xff", "1\\e"])]
        yield f"random run {name}", ["run", name] + options, folder
    # The random programs checked as a class against every example lab, on several threads.
    labs = os.path.join(EXAMPLES, "labs")
    names = [f"p{i:04d}.asm" for i in range(min(count, 200))]
    for lab in sorted(f for f in os.listdir(labs) if f.endswith(".toml")):
        yield f"random check {lab}", ["check", os.path.join(labs, lab)] + names + ["-j", "4", "--json", lab + ".json"], folder


def main():
    cases = list(fixture_cases()) + list(example_cases()) + list(random_cases(COUNT))
    with ThreadPoolExecutor(max_workers=int(os.environ.get("FERRULE_DIFF_JOBS", "4"))) as pool:
        results = list(pool.map(lambda c: compare(*c), cases))
    differences = [r for r in results if r]
    for d in differences[:20]:
        print(d)
    print(f"{len(cases)} runs compared, {len(differences)} differences")
    for _, _, cwd in cases:
        if "ferrule-diff-" in cwd and os.path.isdir(cwd):
            shutil.rmtree(cwd, ignore_errors=True)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
