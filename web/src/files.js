// The page's own rules for files, keys, storage and the clock's pace; no machine rule is here.

// A file's bytes as 8-bit text, one character per byte (the core reads sources that way).
export function bytesToLatin1(bytes) {
  let text = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) text += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
  return text;
}

// 8-bit text as bytes; a character beyond 8 bits becomes "?", as Save writes it.
export function latin1ToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    bytes[i] = c <= 0xff ? c : 0x3f;
  }
  return bytes;
}

// The editor's text as the core takes it: characters beyond 8 bits become "?".
export function editorText(text) {
  return text.replace(/[^\x00-\xff]/g, "?");
}

// The character code a key gives the machine's IN 00: Enter 13, Backspace 8, Esc -1 (no key),
// a printable 8-bit character its code; null for a key that gives nothing.
export function keyCode(key) {
  if (key === "Enter") return 13;
  if (key === "Backspace") return 8;
  if (key === "Escape") return -1;
  if (key.length === 1 && key.charCodeAt(0) <= 0xff) return key.charCodeAt(0);
  return null;
}

// Keeps the editor's text in the browser's storage; a full or refused storage is reported, never
// thrown, and the text stays in the editor.
export function keepText(storage, key, text) {
  try {
    if (!storage) throw Object.assign(new Error("no storage"), { name: "SecurityError" });
    storage.setItem(key, text);
    return null;
  } catch (e) {
    return "The browser's storage refused the source code (" + (e && e.name ? e.name : "error") + "); it is kept only in this page until it is saved.";
  }
}

export function keptText(storage, key) {
  try {
    return storage ? storage.getItem(key) : null;
  } catch {
    return null;
  }
}

// The CPU clock's pace: the steps a tick owes so that a run keeps one step per interval, made up
// after a late tick, at most maxPerTick; after a longer hold-up the count starts afresh (restart).
export function stepsOwed(elapsedMs, intervalMs, stepsDone, maxPerTick = 8) {
  const interval = Math.max(1, intervalMs);
  const due = Math.floor((elapsedMs + interval / 2) / interval) + 1;
  const owed = due - stepsDone;
  if (owed > maxPerTick) return { owed: 1, restart: true };
  return { owed: Math.max(0, owed), restart: false };
}

// The CPU clock's interval after Slow (doubled, at most 4096 ms) or Fast (halved, at least 2 ms).
export function slower(ms) {
  return Math.min(ms * 2, 4096);
}
export function faster(ms) {
  return Math.max(Math.floor(ms / 2), 2);
}

// The page's storage, or null where the browser refuses it (even asking for it can throw).
export function pageStorage(w) {
  try {
    return w.localStorage;
  } catch {
    return null;
  }
}
