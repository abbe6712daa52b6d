// The binding under node: the session steps, runs to a breakpoint, waits for a key and steps back
// with the runner's own texts; files and labs are read by the core.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

const dir = process.env.FERRULE_WEB_CORE;
const { default: FerruleCore } = await import(path.join(dir, "ferrule-core.mjs"));
const core = await FerruleCore({ wasmBinary: fs.readFileSync(path.join(dir, "ferrule-core.wasm")) });
const lines = (s) => { const v = s.registerLines(); const a = []; for (let i = 0; i < v.size(); i++) a.push(v.get(i)); v.delete(); return a; };
const marks = (list) => { const v = new core.IntVector(); for (const x of list) v.push_back(x); return v; };

function session(text) {
  const s = new core.WebSession();
  s.sourceEdited(text);
  return s;
}

test("assemble and step: register lines, highlights, status line, selection", () => {
  const text = "\tMOV AL,84\n\tMOV BL,07\n\tHALT\n\tEND\n";
  const s = session(text);
  assert.equal(s.assemble(text), true);
  assert.equal(s.editorLocked(), false);
  s.step();
  assert.equal(lines(s)[0], "AL 10000100 84 -124");
  assert.equal(s.highlights(), (1 << 0) | (1 << 4)); // AL and IP
  assert.deepEqual(s.status(), { caption: " MOV BL,07", back: "buttonface", fore: "black", kind: "instruction" });
  assert.deepEqual(s.selection(), { from: 12, to: 21 }); // "MOV BL,07" in the editor's positions
  assert.equal(s.editorLocked(), true);
  s.step();
  s.step();
  assert.deepEqual(s.status(), { caption: " END  Program has halted.", back: "yellow", fore: "red", kind: "halted" });
  assert.equal(s.editorLocked(), false); // a run that halts goes back to editing
  s.delete();
});

test("the RAM's changes: every cell at first, then only the cells a step stored into, as ram() has them", () => {
  const text = "\tMOV AL,41\n\tMOV [C0],AL\n\tHALT\n\tEND\n";
  const s = session(text);
  s.assemble(text);
  const flat = (changes) => { const out = []; for (let i = 0; i < changes.length; i += 4) out.push(changes.slice(i, i + 4)); return out; };
  const all = flat(s.ramChanges());
  const ram = s.ram();
  assert.equal(all.length, 256);
  assert.deepEqual(all, ram.map((cell, a) => [a, ...cell]));
  assert.deepEqual(s.ramChanges(), []); // nothing changed since
  s.step();
  assert.deepEqual(s.ramChanges(), []); // MOV AL stores nothing
  s.step();
  assert.deepEqual(flat(s.ramChanges()), [[0xc0, ...s.ram()[0xc0]]]);
  assert.equal(s.ram()[0xc0][0], "41");
  s.delete();
});

test("a run stops at a breakpoint with its line, and step back takes one step", () => {
  const text = "\tMOV AL,00\nL:\tINC AL\n\tCMP AL,05\n\tJNZ L\n\tMOV BL,07\n\tHALT\n\tEND\n";
  const s = session(text);
  s.setBreakpointLines(marks([4]));
  s.run();
  assert.equal(s.running(), true);
  while (s.running()) s.tick(8);
  assert.deepEqual(s.status().caption, " Breakpoint at line 5.");
  assert.equal(s.editorLocked(), false); // the stop ends the run as Stop does
  assert.equal(lines(s)[0], "AL 00000101 05 +005");
  s.stepBack();
  assert.equal(lines(s)[4].slice(0, 2), "IP");
  assert.equal(s.running(), false);
  const before = lines(s)[4];
  s.stepBack();
  assert.notEqual(lines(s)[4], before);
  s.delete();
});

test("marks on lines without code move to the next line with code at assembly", () => {
  const text = "; counting\n\n\tMOV AL,01\n\tHALT\n\tEND\n";
  const s = session(text);
  s.setBreakpointLines(marks([0, 1]));
  s.assemble(text);
  const v = s.breakpointLines();
  assert.deepEqual([v.get(0), v.size()], [2, 1]);
  s.delete();
});

test("IN 00 waits for a key; the key reaches AL; Esc ends the run", () => {
  const text = "\tIN 00\n\tIN 00\n\tHALT\n\tEND\n";
  const s = session(text);
  s.step();
  assert.equal(s.waitingForKey(), true);
  s.giveKey(0x41);
  assert.equal(s.waitingForKey(), false);
  assert.equal(lines(s)[0], "AL 01000001 41 +065");
  s.run();
  while (s.running()) s.tick(1);
  assert.equal(s.waitingForKey(), true);
  s.giveKey(-1);
  assert.equal(s.running(), false);
  assert.equal(s.editorLocked(), true); // Esc at the keyboard wait keeps the editor locked
  s.delete();
});

test("divide by zero asks for its box; no earlier step says so", () => {
  const text = "\tMOV AL,05\n\tMOV BL,00\n\tDIV AL,BL\n\tEND\n";
  const s = session(text);
  s.stepBack();
  assert.equal(s.status().caption, " No earlier step.");
  for (let i = 0; i < 3; i++) s.step();
  const events = s.takeEvents();
  assert.deepEqual(events.messages, ["Divide by zero error."]);
  s.delete();
});

test("a source longer than the block: the first 32768 bytes are assembled and the box says so", () => {
  const line = "\tNOP\t; " + "x".repeat(50) + "\n";
  const text = line.repeat(Math.ceil(40000 / line.length)) + "\tEND\n";
  const s = session(text);
  s.setFileName("long.asm");
  s.assemble(text);
  assert.deepEqual(s.takeEvents().messages, ["Block read error: only the first 32768 bytes of long.asm were read."]);
  s.delete();
});

test("OUT asks for the device's window and its state follows", () => {
  const text = "\tMOV AL,84\n\tOUT 01\n\tEND\n";
  const s = session(text);
  s.step();
  s.step();
  assert.deepEqual(s.takeEvents().showDevices, [1]);
  const d = s.devices();
  assert.equal(d.trafficLights.readout, "10000100");
  assert.deepEqual(d.trafficLights.lamps.map((l) => l.lit), [true, false, false, false, false, true]);
  s.delete();
});

test("files: CR LF and CR become line breaks; a huge or binary file is refused", () => {
  assert.deepEqual(core.openSourceBytes("a.asm", "MOV AL,01\r\nEND\rX\n"), { text: "MOV AL,01\nEND\nX\n" });
  assert.equal(core.saveSourceBytes("A\nB\n"), "A\r\nB\r\n");
  assert.equal(core.openSourceBytes("big.asm", "x".repeat((1 << 20) + 1)).error, "big.asm : File is too large for the editor.");
  const binary = String.fromCharCode(...Array.from({ length: 512 }, (_, i) => (i * 7) % 32));
  assert.match(core.openSourceBytes("a.out", binary).error, /^a\.out : /);
  // A source with a NUL byte among text is still a source.
  assert.equal(core.openSourceBytes("nul.asm", "\tMOV AL,01\0\n\tEND\n").text, "\tMOV AL,01\0\n\tEND\n");
});

test("labs: results by case, hidden cases without their difference, a bad lab file's error", () => {
  const labText = fs.readFileSync(path.join(dir, "../../examples/labs/count_to_ten.toml"), "latin1");
  const wrong = "\tMOV AL,00\n\tHALT\n\tEND\n";
  const r = core.checkLab("count_to_ten.toml", labText, wrong, "wrong.asm", true);
  assert.equal(r.title, "Lab: Count to ten");
  assert.deepEqual(r.rows.map((x) => x.verdict), ["FAIL", "PASS", "FAIL"]);
  assert.match(r.rows[0].difference, /AL is 00, expected 0A/);
  assert.equal(r.rows[2].hidden, true);
  assert.equal(r.rows[2].difference, "(hidden)"); // a hidden case gives nothing away
  assert.match(r.summary, /1 passed, 2 failed/);
  const bad = core.checkLab("bad.toml", "title = \n", wrong, "wrong.asm", true);
  assert.match(bad.error, /^bad\.toml:1:/);
});
