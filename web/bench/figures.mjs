// The web edition's speed and size figures (a benchmark, not a test): the core's steps per second
// under node and in chromium, the pace of Run at 2 ms with every device shown, a Step with its
// repaint, the first paint from a local server, and the site's size. Medians of several runs.
//   node web/bench/figures.mjs BUILD_FOLDER
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const build = path.resolve(process.argv[2] || "build");
const site = path.join(build, "web");
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const loop = "L:\tINC AL\n\tMOV [50],AL\n\tPUSH AL\n\tPOP BL\n\tCMP AL,BL\n\tJZ L\n\tEND\n";
const kSteps = 4e7;

// Under node.
const { default: FerruleCore } = await import(path.join(build, "web-build", "ferrule-core.mjs"));
const core = await FerruleCore({ wasmBinary: fs.readFileSync(path.join(build, "web-build", "ferrule-core.wasm")) });
const nodeRates = [];
for (let i = 0; i < 5; i++) {
  const t0 = performance.now();
  const n = core.benchSteps(loop, kSteps);
  nodeRates.push(n / ((performance.now() - t0) / 1000));
}
console.log(`node: ${kSteps} steps at ${(median(nodeRates) / 1e6).toFixed(1)}e6 steps/s (median of 5)`);

// In chromium, from a local server.
const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0"], { cwd: site });
const port = await new Promise((resolve) => server.stdout.on("data", (d) => { const m = /port (\d+)/.exec(String(d)); if (m) resolve(m[1]); }));
const url = `http://127.0.0.1:${port}/`;
const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
  `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), "ferrule-bench-"))}`];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: "new", args });
try {
  const paints = [];
  for (let i = 0; i < 5; i++) {
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: "load" });
    await page.waitForSelector("body[data-ready=true]");
    paints.push(await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN));
    await page.close();
  }
  console.log(`first contentful paint: ${median(paints).toFixed(0)} ms (median of 5)`);

  const page = await browser.newPage();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForSelector("body[data-ready=true]");
  const rates = await page.evaluate((text, n) => {
    const out = [];
    for (let i = 0; i < 5; i++) {
      const t0 = performance.now();
      const done = window.ferrule.benchSteps(text, n);
      out.push(done / ((performance.now() - t0) / 1000));
    }
    return out;
  }, loop, kSteps);
  console.log(`chromium: ${kSteps} steps at ${(median(rates) / 1e6).toFixed(1)}e6 steps/s (median of 5)`);

  // Every device shown; a program that writes to all of them without end.
  const program = "\tMOV AL,84\nL:\tOUT 01\n\tOUT 02\n\tOUT 03\n\tOUT 05\n\tMOV BL,0\n\tMOV [C0],AL\n\tINC AL\n\tJMP L\n\tEND\n";
  await page.evaluate((t) => {
    window.ferrule.editor.setText(t);
    document.getElementById("CheckBoxCLO").checked = false;
    for (const b of document.querySelectorAll("#deviceButtons button")) b.click();
  }, program);
  const stepTimes = await page.evaluate(() => {
    const { commands } = window.ferrule;
    commands.assemble();
    const times = [];
    for (let i = 0; i < 200; i++) {
      const t0 = performance.now();
      commands.step();
      times.push(performance.now() - t0);
    }
    return times;
  });
  console.log(`Step with its repaint (every device shown): ${median(stepTimes).toFixed(2)} ms median, ` +
    `${[...stepTimes].sort((a, b) => a - b)[Math.floor(stepTimes.length * 0.9)].toFixed(2)} ms at the 90th percentile`);
  const paces = [];
  for (let i = 0; i < 3; i++) {
    const pace = await page.evaluate(async () => {
      const f = window.ferrule;
      f.setCpuInterval(2);
      f.commands.run();
      await new Promise((r) => setTimeout(r, 500));
      const s0 = f.stats.steps, t0 = performance.now();
      await new Promise((r) => setTimeout(r, 5000));
      const rate = (f.stats.steps - s0) / ((performance.now() - t0) / 1000);
      f.commands.stop();
      return rate;
    });
    paces.push(pace);
  }
  console.log(`Run at 2 ms, every device shown: ${median(paces).toFixed(1)} instructions/s of 500 (median of 3 runs of 5 s)`);
} finally {
  await browser.close();
  server.kill();
}
let size = 0;
for (const f of fs.readdirSync(site)) size += fs.statSync(path.join(site, f)).size;
console.log(`site: ${fs.readdirSync(site).length} files, ${size} bytes before compression`);
