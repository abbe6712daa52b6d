// The page in Debian's chromium, headless, driven by puppeteer-core the way a student uses it: type,
// assemble, step, run to a breakpoint, step back, answer IN 00, check a lab, reload, open bad files.
import test from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const site = process.env.FERRULE_WEB_SITE;
const root = process.env.FERRULE_ROOT;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "ferrule-web-"));

// A static server on a free port of 127.0.0.1, as ./run.sh --web serves the site.
async function serve() {
  const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0"], { cwd: site });
  const port = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve(Number(m[1]));
    });
    server.on("exit", () => reject(new Error("the server ended")));
  });
  return { server, url: `http://127.0.0.1:${port}/` };
}

function launch() {
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", `--user-data-dir=${fs.mkdtempSync(path.join(scratch, "profile-"))}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.FERRULE_CHROMIUM || "/usr/bin/chromium", headless: "new", args });
}

const program = [
  "\tMOV AL,84\t; lights", //   line 1
  "\tOUT 01", //                 line 2
  "\tMOV BL,00", //              line 3
  "L:\tINC BL", //               line 4
  "\tCMP BL,03", //              line 5
  "\tJNZ L", //                  line 6
  "\tMOV CL,09", //              line 7: the breakpoint
  "\tIN 00", //                  line 8
  "\tHALT", //                   line 9
  "\tEND",
].join("\n");

const text = (page, id) => page.$eval("#" + id, (e) => e.textContent);
const registers = (page) => page.$$eval("#PanelTop .register[id^=Label]:not(#LabelSOZ)", (es) => es.map((e) => e.textContent));
const editorText = (page) => page.evaluate(() => window.ferrule.editor.text());

async function waitForText(page, id, expected) {
  await page.waitForFunction((i, t) => document.getElementById(i).textContent === t, { timeout: 5000 }, id, expected)
    .catch(async () => assert.equal(await text(page, id), expected));
}

test("the student's workbench in a real browser", async (t) => {
  const { server, url } = await serve();
  const browser = await launch();
  const foreign = [];
  try {
    const page = await browser.newPage();
    page.on("request", (r) => {
      if (!r.url().startsWith(url) && !r.url().startsWith("data:") && !r.url().startsWith("blob:")) foreign.push(r.url());
    });
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(url, { waitUntil: "load" });
    await page.waitForSelector("body[data-ready=true]");
    await page.click(".cm-content");
    await page.keyboard.type(program);

    await t.test("assemble and step: the register lines and the traffic lights' pixels", async () => {
      await page.click("#ButtonAssemble");
      assert.equal(await editorText(page), program);
      await page.click("#ButtonStep");
      await page.keyboard.press("F8");
      const lines = await registers(page);
      assert.equal(lines[0], "AL 10000100 84 -124");
      assert.equal(lines[4], "IP 00000101 05 +005");
      assert.deepEqual(await page.$$eval(".register.highlight", (es) => es.map((e) => e.id)), ["LabelIP"]);
      await waitForText(page, "LabelCurrInstr", " MOV BL,00");
      // The left red lamp is lit, the left green one dark, in the canvas's device pixels.
      const pixels = await page.evaluate(() => {
        const c = document.querySelector('canvas[aria-label="Traffic Lights on Port One"]');
        const r = window.devicePixelRatio;
        const at = (x, y) => [...c.getContext("2d").getImageData(Math.round(x * r), Math.round(y * r), 1, 1).data].slice(0, 3);
        return { red: at(51, 34), green: at(51, 76), width: c.width, cssWidth: c.style.width };
      });
      assert.deepEqual(pixels.red, [255, 0, 0]);
      assert.deepEqual(pixels.green, [0, 0, 0]);
      assert.equal(pixels.cssWidth, "200px");
    });

    await t.test("run to a breakpoint, step back", async () => {
      await page.evaluate(() => {
        const { editor } = window.ferrule;
        editor.focus();
        editor.select(0, 0);
      });
      for (let i = 0; i < 6; i++) await page.keyboard.press("ArrowDown");
      await page.keyboard.press("F5"); // on line 7
      assert.equal(await page.$$eval(".breakpoint-gutter .cm-gutterElement:not([style*=hidden]) .breakpoint-mark", (es) => es.length), 1);
      await page.keyboard.press("F9");
      await waitForText(page, "LabelCurrInstr", " Breakpoint at line 7.");
      let lines = await registers(page);
      assert.equal(lines[1], "BL 00000011 03 +003");
      assert.equal(lines[4], "IP 00001111 0F +015");
      await page.keyboard.down("Shift");
      await page.keyboard.press("F8");
      await page.keyboard.up("Shift");
      lines = await registers(page);
      assert.equal(lines[4], "IP 00001101 0D +013"); // back on JNZ L
    });

    await t.test("Continue meets the breakpoint again; IN 00 waits for the keyboard input; a key goes to AL and the run halts", async () => {
      // From the JNZ the run meets the breakpoint again; from the breakpoint it moves on.
      await page.click("#ButtonContinuous");
      await page.waitForFunction(() => document.getElementById("LabelIP").textContent === "IP 00001111 0F +015");
      await page.click("#ButtonContinuous");
      await page.waitForSelector("#KeyboardPanel:not([hidden])");
      assert.equal(await page.evaluate(() => document.activeElement.id), "KeyboardInput");
      await page.keyboard.press("Z");
      await waitForText(page, "LabelCurrInstr", " END  Program has halted.");
      assert.equal((await registers(page))[0], "AL 01011010 5A +090");
      assert.equal(await page.$eval("#LabelCurrInstr", (e) => getComputedStyle(e).backgroundColor), "rgb(255, 255, 0)");
    });

    await t.test("check a lab: verdicts by case, a hidden case without its difference", async () => {
      const input = await page.$("#LabOpenInput");
      await input.uploadFile(path.join(root, "examples/labs/count_to_ten.toml"));
      await page.waitForSelector("#LabPanel:not([hidden])");
      await page.click("#ButtonLabCheck");
      await page.waitForFunction(() => document.querySelector("#LabResultsTable tbody td").textContent !== "");
      const rows = await page.$$eval("#LabResultsTable tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
      assert.equal(rows.length, 3);
      assert.equal(rows[0][0], "FAIL");
      assert.equal(rows[0][1], "counts to ten and halts");
      assert.match(rows[0][2], /expected/);
      assert.deepEqual(rows[2].slice(0, 3), ["FAIL", "leaves the count in RAM at 50", "(hidden)"]);
      assert.equal(await text(page, "LabCaption"), "Lab: Count to ten");
      // The results belong to the program as it was checked: an edit says they are out of date.
      assert.equal(await page.$eval("#LabResultsOutOfDate", (e) => e.hidden), true);
      await page.evaluate(() => window.ferrule.editor.focus());
      await page.keyboard.press("End");
      await page.keyboard.type("x");
      await page.keyboard.down("Control");
      await page.keyboard.press("z");
      await page.keyboard.up("Control");
      assert.equal(await editorText(page), program);
      assert.equal(await page.$eval("#LabResultsOutOfDate", (e) => e.hidden), false);
      assert.equal(await text(page, "LabResultsOutOfDate"), "The program has changed since this check.");
    });

    await t.test("bad input: a binary file, a huge file and a bad lab leave everything as it was", async () => {
      const before = { text: await editorText(page), lines: await registers(page) };
      const binary = path.join(scratch, "program.exe");
      fs.writeFileSync(binary, Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 13) % 32)));
      const huge = path.join(scratch, "huge.asm");
      fs.writeFileSync(huge, Buffer.alloc(2 * 1024 * 1024, 0x41));
      const badLab = path.join(scratch, "bad.toml");
      fs.writeFileSync(badLab, "title = \"x\"\n[[case]]\nname = 5\n<b>not html</b>\n");
      for (const [input, file, expected] of [
        ["#FileOpenInput", binary, /^program\.exe : File is not a source text/],
        ["#FileOpenInput", huge, /^huge\.asm : File is too large for the editor\.$/],
        ["#LabOpenInput", badLab, /^bad\.toml:\d+:\d+: /],
      ]) {
        await (await page.$(input)).uploadFile(file);
        await page.waitForSelector("#MessageBox[open]");
        assert.match(await text(page, "MessageText"), expected);
        assert.equal(await page.$eval("#MessageText", (e) => e.children.length), 0); // text, never HTML
        await page.click("#MessageOk");
        await page.waitForSelector("#MessageBox:not([open])");
        assert.equal(await editorText(page), before.text);
        assert.deepEqual(await registers(page), before.lines);
      }
      assert.equal(await text(page, "LabCaption"), "Lab: Count to ten"); // the lab that was open stays
    });

    await t.test("help: F1 on a selected word opens its topic from the help file; a device's own topic; links", async () => {
      await page.evaluate(() => {
        const { editor } = window.ferrule;
        editor.focus();
        const line = editor.view.state.doc.line(3); // "\tMOV BL,00"
        editor.select(line.from + 1, line.from + 4);
      });
      await page.keyboard.press("F1");
      await page.waitForSelector("#HelpPanel:not([hidden])");
      assert.equal(await text(page, "HelpCaption"), "MOV: move data");
      assert.match(await text(page, "HelpText"), /MOV copies a value into a register/);
      await page.focus('canvas[aria-label="Traffic Lights on Port One"]');
      await page.keyboard.press("F1");
      assert.equal(await text(page, "HelpCaption"), "Traffic lights (port 01)");
      await page.evaluate(() => document.getElementById("MenuHelpContents").click());
      assert.equal(await text(page, "HelpCaption"), "Contents");
      // [[CPU]] is a link named by the CPU topic's title, and leads there.
      const link = await page.$("#HelpText a[href='#help-CPU']");
      const title = await page.$eval("#HelpText a[href='#help-CPU']", (a) => a.textContent);
      await link.click();
      assert.equal(await text(page, "HelpCaption"), title);
      assert.equal(await page.$$eval("#HelpText script, #HelpText [onclick]", (es) => es.length), 0);
    });

    await t.test("a reload finds the text kept", async () => {
      await page.reload({ waitUntil: "load" });
      await page.waitForSelector("body[data-ready=true]");
      assert.equal(await editorText(page), program);
    });

    await t.test("a full storage is said on the page; the editor keeps the text", async () => {
      await page.evaluate(() => {
        Storage.prototype.setItem = () => {
          throw new DOMException("full", "QuotaExceededError");
        };
      });
      await page.click("#ButtonEdit");
      await page.keyboard.press("End");
      await page.keyboard.type(" ; more");
      await page.waitForSelector("#StorageNotice:not([hidden])");
      assert.match(await text(page, "StorageNotice"), /QuotaExceededError/);
      assert.match(await editorText(page), / ; more/);
    });

    assert.deepEqual(errors, []);
    assert.deepEqual(foreign, []);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});
