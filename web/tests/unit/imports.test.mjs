// The page's layer rule: its modules import only one another and CodeMirror; the core's module is
// imported by core.js alone, so every other module reaches the core through that one door.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const src = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../src");

function modules(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? modules(path.join(dir, e.name)) : e.name.endsWith(".js") ? [path.join(dir, e.name)] : []);
}

function imports(file) {
  const text = fs.readFileSync(file, "utf8");
  return [...text.matchAll(/^\s*(?:import|export)\s[^;]*?from\s+"([^"]+)"|^\s*import\s+"([^"]+)"|import\(\s*"([^"]+)"\s*\)/gms)]
    .map((m) => m[1] || m[2] || m[3]);
}

test("every page module imports only page modules, CodeMirror and (core.js alone) the core", () => {
  const files = modules(src);
  assert.ok(files.length >= 8);
  const faults = [];
  for (const file of files) {
    const name = path.relative(src, file);
    for (const specifier of imports(file)) {
      if (specifier === "./ferrule-core.mjs") {
        if (name !== "core.js") faults.push(`${name} imports the core's module directly`);
      } else if (specifier.startsWith(".")) {
        const target = path.resolve(path.dirname(file), specifier);
        if (!target.startsWith(src + path.sep)) faults.push(`${name} imports ${specifier} from outside the page`);
        else if (!fs.existsSync(target) && specifier !== "./examples.js") faults.push(`${name} imports ${specifier}, which does not exist`);
      } else if (!specifier.startsWith("@codemirror/")) {
        faults.push(`${name} imports ${specifier}`);
      }
    }
  }
  assert.deepEqual(faults, []);
});

test("no page module sets HTML from text", () => {
  for (const file of modules(src)) {
    const text = fs.readFileSync(file, "utf8");
    assert.doesNotMatch(text, /\.(innerHTML|outerHTML)\s*=|insertAdjacentHTML|document\.write/, path.relative(src, file));
  }
});
