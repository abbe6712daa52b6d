// The page's own rules: 8-bit text, keys for IN 00, storage that refuses, the clock's pace.
import test from "node:test";
import assert from "node:assert/strict";
import { bytesToLatin1, latin1ToBytes, editorText, keyCode, keepText, keptText, pageStorage, stepsOwed, slower, faster } from "../../src/files.js";

test("bytes and 8-bit text go both ways; a character beyond 8 bits is saved as ?", () => {
  const all = new Uint8Array(256).map((_, i) => i);
  const text = bytesToLatin1(all);
  assert.equal(text.length, 256);
  assert.deepEqual(latin1ToBytes(text), all);
  assert.deepEqual([...latin1ToBytes("a€é")], [0x61, 0x3f, 0xe9]);
  assert.equal(editorText("MOV AL,€"), "MOV AL,?");
  // A large file crosses the chunks of the conversion whole.
  const big = new Uint8Array(100000).map((_, i) => i % 251);
  assert.deepEqual(latin1ToBytes(bytesToLatin1(big)), big);
});

test("keys give the codes IN 00 takes", () => {
  const cases = [["Enter", 13], ["Backspace", 8], ["Escape", -1], ["a", 97], ["é", 0xe9], ["€", null], ["Shift", null], ["F8", null]];
  for (const [key, code] of cases) assert.equal(keyCode(key), code, key);
});

test("a storage that refuses or is full is reported, not thrown", () => {
  const full = { setItem() { const e = new Error("full"); e.name = "QuotaExceededError"; throw e; }, getItem() { throw new Error("denied"); } };
  const problem = keepText(full, "k", "text");
  assert.match(problem, /QuotaExceededError/);
  assert.equal(keptText(full, "k"), null);
  assert.match(keepText(pageStorage({ get localStorage() { throw new Error("denied"); } }), "k", "x"), /SecurityError/);
  assert.equal(keptText(null, "k"), null);
  const kept = new Map();
  const store = { setItem: (k, v) => kept.set(k, v), getItem: (k) => kept.get(k) ?? null };
  assert.equal(keepText(store, "k", "MOV AL,01"), null);
  assert.equal(keptText(store, "k"), "MOV AL,01");
});

test("the clock's pace makes up late ticks, at most 8, and restarts after a long hold-up", () => {
  assert.deepEqual(stepsOwed(0, 2, 0), { owed: 1, restart: false });
  assert.deepEqual(stepsOwed(10, 2, 3), { owed: 3, restart: false }); // 6 due, 3 done
  assert.deepEqual(stepsOwed(10, 2, 6), { owed: 0, restart: false });
  assert.deepEqual(stepsOwed(1000, 2, 0), { owed: 1, restart: true });
  assert.equal(slower(4096), 4096);
  assert.equal(slower(128), 256);
  assert.equal(faster(2), 2);
  assert.equal(faster(3), 2);
});
