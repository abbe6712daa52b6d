// Builds the static site: the page's modules bundled by esbuild, the core's module and .wasm, the
// HTML and CSS, and the examples as a module of their own.
//   node build.mjs SOURCE_ROOT CORE_FOLDER OUT_FOLDER
import { build } from "esbuild";
import fs from "node:fs";
import path from "node:path";

const [root, coreDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
fs.mkdirSync(outDir, { recursive: true });

// The examples, as the files hold them (8-bit text, one character per byte).
const examplesDir = path.join(root, "examples");
const examples = {};
for (const f of fs.readdirSync(examplesDir).filter((f) => f.endsWith(".asm")).sort())
  examples[f] = fs.readFileSync(path.join(examplesDir, f)).toString("latin1");
const labsDir = path.join(examplesDir, "labs");
const labs = {};
for (const f of fs.readdirSync(labsDir).filter((f) => f.endsWith(".toml")).sort())
  labs[f] = fs.readFileSync(path.join(labsDir, f)).toString("latin1");
const examplesModule =
  "export const examples = " + JSON.stringify(examples) + ";\nexport const exampleLabs = " + JSON.stringify(labs) + ";\n";

const generated = {
  name: "generated",
  setup(b) {
    b.onResolve({ filter: /^\.\/examples\.js$/ }, () => ({ path: "examples", namespace: "generated" }));
    b.onLoad({ filter: /.*/, namespace: "generated" }, () => ({ contents: examplesModule, loader: "js" }));
    b.onResolve({ filter: /^\.\/ferrule-core\.mjs$/ }, () => ({ path: "./ferrule-core.mjs", external: true }));
  },
};

await build({
  entryPoints: [path.join(root, "web", "src", "main.js")],
  bundle: true,
  format: "esm",
  minify: true,
  target: "es2020",
  outfile: path.join(outDir, "ferrule.js"),
  plugins: [generated],
  logLevel: "warning",
});
for (const f of ["index.html", "ferrule.css"]) fs.copyFileSync(path.join(root, "web", "static", f), path.join(outDir, f));
// The desktop's help file, read in the page by the same reader.
fs.copyFileSync(path.join(root, "workbench", "help", "ferrule.HLP"), path.join(outDir, "ferrule.HLP"));
for (const f of ["ferrule-core.mjs", "ferrule-core.wasm"]) fs.copyFileSync(path.join(coreDir, f), path.join(outDir, f));
let total = 0;
for (const f of fs.readdirSync(outDir)) total += fs.statSync(path.join(outDir, f)).size;
console.log(`web: ${outDir} (${fs.readdirSync(outDir).length} files, ${total} bytes)`);
