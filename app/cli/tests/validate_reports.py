#!/usr/bin/env python3
"""Grades the class of grading/ with ferrule-cli into every report, for the teacher and for the
student, and reads each back as a course system would: JUnit with junitparser, JSON and Gradescope
against their schemas, CSV with the csv module. Usage: validate_reports.py FERRULE-CLI FOLDER"""
import csv
import json
import os
import subprocess
import sys
import tempfile

import jsonschema
from junitparser import Error, Failure, JUnitXml

cli, here = sys.argv[1], sys.argv[2]
grading = os.path.join(here, "grading")
problems = []


def expect(condition, what):
    if not condition:
        problems.append(what)


def schema(name):
    with open(os.path.join(here, name), encoding="utf-8") as f:
        return json.load(f)


for student in (False, True):
    with tempfile.TemporaryDirectory() as out:
        paths = {kind: os.path.join(out, "report." + kind) for kind in ("xml", "json", "csv", "gs.json")}
        args = [cli, "check", "lab.toml", "class", "--junit", paths["xml"], "--json", paths["json"],
                "--csv", paths["csv"], "--gradescope", paths["gs.json"]] + (["--student"] if student else [])
        run = subprocess.run(args, cwd=grading, capture_output=True, text=True)
        expect(run.returncode == 1, f"exit status {run.returncode}, expected 1: {run.stderr}")
        expect(run.stdout.endswith("4 sources, 3 cases: 4 passed, 8 failed, 7/24 points\n"), run.stdout)

        xml = JUnitXml.fromfile(paths["xml"])
        suites = {suite.name: suite for suite in xml}
        expect(sorted(suites) == ["class/broken.asm", "class/correct.asm", "class/never_returns.asm",
                                  "class/off_by_one.asm"], f"suites {sorted(suites)}")
        expect((xml.tests, xml.failures, xml.errors, xml.skipped) == (12, 5, 3, 0),
               f"totals {xml.tests} {xml.failures} {xml.errors} {xml.skipped}")
        expect(xml.time is not None and xml.time >= 0, "no time on testsuites")
        for name, suite in suites.items():
            expect(suite.tests == 3 and suite.time is not None, f"{name}: tests {suite.tests}, time {suite.time}")
            for case in suite:
                expect(case.classname == name.replace(".", "_"), f"classname {case.classname}")
                expect(case.time is not None, f"{name} {case.name}: no time")
                kinds = {type(r) for r in case.result}
                if name == "class/broken.asm":
                    expect(kinds == {Error}, f"{name} {case.name}: {kinds}")
                elif name == "class/correct.asm":
                    expect(not case.result, f"{name} {case.name}: {case.result}")
        off = {case.name: case for case in suites["class/off_by_one.asm"]}
        message = off["doubles 40"].result[0].message
        expect(isinstance(off["doubles 40"].result[0], Failure), "off_by_one doubles 40 is no failure")
        if student:
            expect(not message, f"a student's report shows a hidden case's difference: {message}")
        else:
            expect(message == "AL is 41, expected 80. Hint: 0x40 + 0x40 sets S.", message)

        with open(paths["json"], encoding="utf-8") as f:
            report = json.load(f)
        jsonschema.validate(report, schema("report.schema.json"))
        expect((report["points"], report["max_points"]) == (7, 24), "JSON points")
        hidden = report["sources"][3]["cases"][2]
        expect(hidden["hidden"] and (hidden["message"] == "") == student, f"JSON hidden case {hidden}")

        with open(paths["gs.json"], encoding="utf-8") as f:
            gradescope = json.load(f)
        jsonschema.validate(gradescope, schema("gradescope.schema.json"))
        expect(gradescope["score"] == 7 and len(gradescope["tests"]) == 12, "Gradescope score and tests")
        visibility = {t["name"]: t["visibility"] for t in gradescope["tests"]}
        expect(visibility["class/correct.asm: doubles 40"] == "after_published", "hidden case's visibility")
        expect(visibility["class/correct.asm: doubles 5"] == "visible", "visible case's visibility")

        with open(paths["csv"], newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, strict=True))
        expect(rows[0] == ["source", "score", "max_score", "doubles 5", "doubles 0", "doubles 40"], f"{rows[0]}")
        expect(rows[2] == ["class/correct.asm", "6", "6", "2", "1", "3"], f"{rows[2]}")
        expect(len(rows) == 5, f"{len(rows)} rows")

for p in problems:
    print("validate_reports:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
