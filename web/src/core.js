// The page's one door to the core: loads the WebAssembly build of the binding and hands out its
// session and functions. No other module of the page imports the core's module.
import FerruleCore from "./ferrule-core.mjs";

let core = null;

// Loads the core once; options go to the module (a test under node passes the .wasm's bytes).
export async function loadCore(options = {}) {
  if (!core) core = await FerruleCore(options);
  return core;
}

export function newSession() {
  return new core.WebSession();
}

// A file's bytes as the editor holds them, or the message that refuses it.
export function openSourceBytes(name, latin1) {
  return core.openSourceBytes(name, latin1);
}

export function saveSourceBytes(editorText) {
  return core.saveSourceBytes(editorText);
}

export function cutLine(line) {
  return core.cutLine(line);
}

export function checkLab(labName, labText, editorText, sourceName, check) {
  return core.checkLab(labName, labText, editorText, sourceName, check);
}

// The pictures' geometry tables, shared with the desktop's windows; read once.
let geometryTables = null;
export function geometry() {
  if (!geometryTables) geometryTables = core.geometry();
  return geometryTables;
}

// The help file's topics (its bytes as 8-bit text in; names, titles and bodies as UTF-8 text out).
export function helpTopics(helpFileBytes) {
  const utf8 = new TextDecoder("utf-8");
  const text = (s) => utf8.decode(Uint8Array.from(s, (c) => c.charCodeAt(0)));
  return core.helpTopics(helpFileBytes).map((t) => ({ names: t.names.map(text), title: text(t.title), body: text(t.body) }));
}

// The topic F1 opens for a selection of the source.
export function contextTopic(selected) {
  return core.contextTopic(selected);
}

export function benchSteps(text, count) {
  return core.benchSteps(text, count);
}

// embind's vectors as arrays, and arrays as vectors.
export function toArray(vector) {
  const out = [];
  for (let i = 0; i < vector.size(); i++) out.push(vector.get(i));
  vector.delete();
  return out;
}

export function intVector(values) {
  const v = new core.IntVector();
  for (const x of values) v.push_back(x);
  return v;
}
