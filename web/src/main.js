// The page: wires the controls to the core's session and draws the values it hands out. Every text
// of the machine (register lines, status line, list file, RAM, lab results) comes from the core.
import {
  loadCore, newSession, openSourceBytes, saveSourceBytes, checkLab, toArray, intVector, benchSteps, helpTopics, contextTopic,
} from "./core.js";
import { indexTopics, renderTopic } from "./help.js";
import { createEditor } from "./editor.js";
import { bytesToLatin1, latin1ToBytes, editorText, keyCode, keepText, keptText, pageStorage, stepsOwed, slower, faster } from "./files.js";
import { prepare } from "./devices/canvas.js";
import { vdu } from "./devices/vdu.js";
import { trafficLights } from "./devices/trafficLights.js";
import { sevenSegment } from "./devices/sevenSegment.js";
import { stepper } from "./devices/stepper.js";
import { maze } from "./devices/maze.js";
import { heater } from "./devices/heater.js";
import { examples, exampleLabs } from "./examples.js";

// In the core's device order: VDU, traffic lights, seven segment, stepper, maze, heater.
const kDevices = [vdu, trafficLights, sevenSegment, stepper, maze, heater];
const kStorageKey = "ferrule.source";
const kRegisterIds = ["LabelAL", "LabelBL", "LabelCL", "LabelDL", "LabelIP", "LabelSP", "LabelSR"];
const kStatusColours = { red: "#ff0000", green: "#008000", yellow: "#ffff00", black: "#000000", buttonface: "" };

const $ = (id) => document.getElementById(id);

let session, editor;
let fileName = "untitled.asm";
let cpuInterval = 128;
let hardwareInterval = 5000;
let lab = null; // { name, text }
const panels = [];
let dirty = true;

function message(text) {
  $("MessageText").textContent = text;
  if (!$("MessageBox").open) $("MessageBox").showModal();
}

// ---- Drawing the session's values ------------------------------------------------------------

// What was drawn last, so that a frame changes only what changed.
const shown = { lines: [], highlights: -1, caption: null, back: null, fore: null, selection: "", locked: null, ram: [], devices: [] };

function drawRegisters() {
  const lines = toArray(session.registerLines());
  const highlights = session.highlights();
  lines.forEach((line, i) => {
    const out = $(kRegisterIds[i]);
    if (shown.lines[i] !== line) out.textContent = shown.lines[i] = line;
    if (((shown.highlights ^ highlights) & (1 << i)) !== 0 || shown.highlights < 0)
      out.classList.toggle("highlight", (highlights & (1 << i)) !== 0);
  });
  shown.highlights = highlights;
}

function drawStatus() {
  const s = session.status();
  const line = $("LabelCurrInstr");
  if (shown.caption !== s.caption) line.textContent = shown.caption = s.caption;
  if (shown.back !== s.back) line.style.background = kStatusColours[(shown.back = s.back)];
  if (shown.fore !== s.fore) line.style.color = kStatusColours[(shown.fore = s.fore)];
}

function drawSelection() {
  const sel = session.selection();
  const key = sel ? sel.from + "," + sel.to : "";
  if (sel && key !== shown.selection) editor.select(sel.from, sel.to);
  shown.selection = key;
}

// The RAM grid: 16 rows of 16 cells, made once; a frame rewrites the cells that changed.
let ramCells = null;
function buildRam() {
  const grid = $("RamGrid");
  const header = document.createElement("div");
  header.className = "head";
  header.textContent = "   " + Array.from({ length: 16 }, (_, i) => "  " + i.toString(16).toUpperCase()).join("");
  grid.append(header);
  ramCells = [];
  for (let row = 0; row < 16; row++) {
    const line = document.createElement("div");
    const label = document.createElement("span");
    label.className = "head";
    label.textContent = row.toString(16).toUpperCase() + "0 ";
    line.append(label);
    for (let col = 0; col < 16; col++) {
      const cell = document.createElement("span");
      line.append(cell);
      ramCells.push(cell);
    }
    grid.append(line);
  }
}

// The cells as the core handed them ([hex, text, state]), and the view and the IP and SP cells
// they were drawn for: a step rewrites only the cells the core says changed, and the cells the IP
// and the SP leave and reach.
const ramSeen = { cells: [], view: null, ip: -1, sp: -1 };

function ramCellText([hex, text, state], view) {
  let cellText = hex;
  const code = parseInt(hex, 16);
  if (state === 0) cellText = "  "; // an empty cell shows nothing
  else if (view === "ascii") cellText = " " + (code >= 32 && code < 127 ? String.fromCharCode(code) : ".");
  else if (view === "source") cellText = (text || hex).slice(0, 2).padEnd(2);
  return " " + cellText;
}

function drawRamCell(a, view, ip, sp) {
  const cls = a === ip ? "ip" : a === sp ? "sp" : "";
  const cellText = ramCellText(ramSeen.cells[a], view);
  const cell = ramCells[a];
  if (shown.ram[a] !== cellText) cell.textContent = shown.ram[a] = cellText;
  if (cell.className !== cls) cell.className = cls;
}

function drawRam() {
  if (!ramCells) buildRam();
  const view = document.querySelector('input[name="ramView"]:checked').value;
  const changes = session.ramChanges();
  const ip = session.ip();
  const sp = session.sp();
  const redraw = new Set();
  for (let i = 0; i < changes.length; i += 4) {
    ramSeen.cells[changes[i]] = [changes[i + 1], changes[i + 2], changes[i + 3]];
    redraw.add(changes[i]);
  }
  if (view !== ramSeen.view) for (let a = 0; a < 256; a++) redraw.add(a);
  for (const a of [ramSeen.ip, ramSeen.sp, ip, sp]) if (a >= 0 && a < 256) redraw.add(a);
  ramSeen.view = view;
  ramSeen.ip = ip;
  ramSeen.sp = sp;
  for (const a of redraw) drawRamCell(a, view, ip, sp);
}

function drawDevices(force = false) {
  const states = session.devices();
  const descriptions = [];
  for (const p of panels) {
    if (p.section.hidden) continue;
    const state = states[p.device.key];
    const key = JSON.stringify(state) + window.devicePixelRatio;
    if (!force && shown.devices[p.id] === key) continue;
    shown.devices[p.id] = key;
    const ctx = prepare(p.canvas, p.device.width, p.device.height);
    if (p.device.scene) {
      // The part of the picture that no state changes, drawn once at this pixel ratio.
      const ratio = window.devicePixelRatio || 1;
      if (!p.scene || p.sceneRatio !== ratio) {
        p.scene = document.createElement("canvas");
        p.device.scene(prepare(p.scene, p.device.width, p.device.height));
        p.sceneRatio = ratio;
      }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.drawImage(p.scene, 0, 0);
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    }
    p.device.draw(ctx, state);
    descriptions.push([p.description, p.device.describe(state)]);
  }
  // The readouts' fonts make the canvas read the page's style: the descriptions' texts go in after
  // every picture is drawn, so that one step's pictures cost one style update, not one each.
  for (const [out, text] of descriptions) out.textContent = text;
}

function drawList() {
  $("MemoList").textContent = session.listFile();
}

function drawAll() {
  dirty = false;
  // The editor's selection and the pictures read the page's layout and style: they come before the
  // register lines, the status line and the RAM grid are written, so that a step forces no second
  // layout of what it just wrote.
  drawSelection();
  drawDevices();
  drawRegisters();
  drawStatus();
  drawRam();
  const locked = session.editorLocked();
  if (shown.locked !== locked) editor.setLocked((shown.locked = locked));
  const waiting = session.waitingForKey();
  if ($("KeyboardPanel").hidden === waiting) $("KeyboardPanel").hidden = !waiting;
  if (waiting && document.activeElement !== $("KeyboardInput")) $("KeyboardInput").focus();
}

// After every command: what the core asks of the page (boxes, windows, the list file), then a
// repaint of everything at the next frame.
function handleEvents() {
  const e = session.takeEvents();
  if (e.closeDevices) for (const p of panels) p.section.hidden = true;
  for (const id of e.showDevices) showDevice(id);
  if (e.listChanged) drawList();
  for (const m of e.messages) message(m);
  dirty = true;
}

function command(f) {
  return (...args) => {
    shown.selection = ""; // a command shows its selection even where the caret was moved since
    f(...args);
    handleEvents();
    drawAll();
  };
}

function showDevice(id) {
  if ($("CheckBoxCLO").checked) for (const p of panels) if (p.id !== id) p.section.hidden = true;
  panels[id].section.hidden = false;
}

// ---- Commands --------------------------------------------------------------------------------

const source = () => editorText(editor.text());

const commands = {
  edit: command(() => {
    session.edit();
    showTab("Source");
    editor.focus();
  }),
  assemble: command(() => {
    showTab("Source");
    session.assemble(source());
    moveMarks();
    editor.focus();
  }),
  step: command(() => {
    const changed = session.sourceChanged();
    session.step();
    if (changed) moveMarks();
  }),
  run: command(() => {
    session.run();
    startClock();
  }),
  continueRun: command(() => {
    session.continueRun();
    startClock();
  }),
  stop: command(() => session.stop()),
  reset: command(() => session.cpuReset()),
  stepBack: command(() => session.stepBack()),
  runToCursor: command(() => {
    session.runToLine(editor.caretLine());
    startClock();
  }),
  toggleBreakpoint: () => editor.toggleBreakpointAtCaret(),
  clearBreakpoints: () => editor.setMarkLines([]),
};

// After an assembly the marks on lines without code move to the next line with code.
function moveMarks() {
  const lines = toArray(session.breakpointLines());
  const shown = editor.markLines();
  if (lines.join() !== shown.join()) editor.setMarkLines(lines);
}

// ---- The CPU clock and the hardware timer ----------------------------------------------------------

let pace = null; // { start, steps, interval }
const stats = { steps: 0 }; // the steps the clock has made, for the speed figures
let clockHandle = null;

function startClock() {
  pace = null;
  if (clockHandle === null) clockHandle = setInterval(clockTick, cpuInterval);
}

function clockTick() {
  if (!session.running()) {
    pace = null;
    return;
  }
  const now = performance.now();
  if (!pace || pace.interval !== cpuInterval) pace = { start: now, steps: 0, interval: cpuInterval };
  const { owed, restart } = stepsOwed(now - pace.start, cpuInterval, pace.steps);
  if (restart) pace = { start: now, steps: 0, interval: cpuInterval };
  const steps = session.tick(owed);
  pace.steps += steps;
  stats.steps += steps;
  handleEvents();
}

function setCpuInterval(ms) {
  cpuInterval = Math.min(4096, Math.max(2, ms | 0));
  $("CpuInterval").value = cpuInterval;
  clearInterval(clockHandle);
  clockHandle = setInterval(clockTick, cpuInterval);
}

let hardwareHandle = null;
function setHardwareInterval(ms) {
  hardwareInterval = ms;
  $("HwtCaption").textContent = "Hardware Timer Interval = " + Math.floor(ms / 1000) + " Seconds";
  clearInterval(hardwareHandle);
  if (ms > 0)
    hardwareHandle = setInterval(() => {
      session.timerInterrupt();
      handleEvents();
    }, ms);
}

// ---- Files, storage, examples, labs ----------------------------------------------------------------

function keep() {
  // The notice stays while the storage refuses and goes once it takes the text again.
  const problem = keepText(pageStorage(window), kStorageKey, editor.text());
  $("StorageNotice").textContent = problem || "";
  $("StorageNotice").hidden = !problem;
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const read = openSourceBytes(file.name, bytesToLatin1(bytes));
  if (read.error !== undefined) {
    message(read.error); // the editor and the machine stay as they were
    return;
  }
  loadText(file.name, read.text);
}

function loadText(name, text) {
  fileName = name;
  session.setFileName(name);
  editor.setText(text);
  document.title = "Ferrule - " + name;
}

function saveFile() {
  const bytes = latin1ToBytes(saveSourceBytes(source()));
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

let labChecked = false; // the table shows results of the program as it was checked

function showLab(result) {
  $("LabPanel").hidden = false;
  $("LabCaption").textContent = result.title;
  $("LabPointsHeader").hidden = !result.scored;
  const body = $("LabResultsTable").tBodies[0];
  body.textContent = "";
  for (const row of result.rows) {
    const tr = body.insertRow();
    const verdict = tr.insertCell();
    verdict.textContent = row.verdict;
    if (row.verdict) verdict.className = row.passed ? "pass" : "fail";
    tr.insertCell().textContent = row.name;
    tr.insertCell().textContent = row.difference;
    const points = tr.insertCell();
    points.textContent = row.points;
    points.hidden = !result.scored;
  }
  $("LabResultsSummary").textContent = result.summary;
  $("LabResultsOutOfDate").textContent = result.outOfDate;
  $("LabResultsOutOfDate").hidden = true;
  $("LabPanel").classList.remove("out-of-date");
  labChecked = result.rows.some((r) => r.verdict);
}

// After a check, a change of the program greys the results and says they are out of date.
function markLabOutOfDate() {
  if (!labChecked) return;
  labChecked = false;
  $("LabResultsOutOfDate").hidden = false;
  $("LabPanel").classList.add("out-of-date");
}

async function openLab(file) {
  useLab(file.name, bytesToLatin1(new Uint8Array(await file.arrayBuffer())));
}

function useLab(name, text) {
  const result = checkLab(name, text, "", fileName, false);
  if (result.error !== undefined) {
    message(result.error); // the lab that was open stays open
    return;
  }
  lab = { name, text };
  showLab(result);
}

function checkProgram() {
  if (!lab) {
    message("Open a lab file first: Labs, Open Lab File...");
    return;
  }
  const result = checkLab(lab.name, lab.text, source(), fileName, true);
  if (result.error !== undefined) message(result.error);
  else showLab(result);
}

// ---- Help -----------------------------------------------------------------------------------------

let help = null; // { byName } once the help file is read

async function loadHelp() {
  try {
    const response = await fetch("ferrule.HLP");
    if (!response.ok) throw new Error(String(response.status));
    const topics = helpTopics(bytesToLatin1(new Uint8Array(await response.arrayBuffer())));
    help = { byName: indexTopics(topics) };
  } catch {
    help = { byName: new Map() };
  }
}

// Shows the topic that answers to the name (a context string or a topic number).
function showHelp(name) {
  $("HelpPanel").hidden = false;
  const topic = help && help.byName.get(String(name).toUpperCase());
  if (!topic) {
    $("HelpCaption").textContent = "Help";
    $("HelpText").textContent = help && help.byName.size ? "No help topic " + name + "." : "The help file could not be read.";
    return;
  }
  renderTopic($("HelpText"), $("HelpCaption"), topic, help.byName, showHelp);
  $("HelpPanel").scrollIntoView({ block: "nearest" });
}

// F1: the topic of what has the focus, as on the desktop: a selection in the source by the keyword
// table, a device's or the keyboard input's own topic, otherwise the contents.
function helpForFocus() {
  const focus = document.activeElement;
  const panel = focus && focus.closest && focus.closest(".peripheral");
  if (editor.view.hasFocus) {
    const sel = editor.view.state.selection.main;
    showHelp(sel.empty ? "Contents001" : contextTopic(editorText(editor.view.state.sliceDoc(sel.from, sel.to))));
  } else if (panel && panel.dataset.helpTopic) {
    showHelp(panel.dataset.helpTopic);
  } else {
    showHelp("Contents001");
  }
}

// ---- Set-up ------------------------------------------------------------------------------------------

function showTab(name) {
  for (const [tab, page] of [["TabSource", "PageSource"], ["TabList", "PageList"], ["TabConfig", "PageConfig"]]) {
    const on = tab === "Tab" + name;
    $(tab).setAttribute("aria-selected", String(on));
    $(page).hidden = !on;
  }
}

function buildPeripherals() {
  kDevices.forEach((device, id) => {
    const section = document.createElement("section");
    section.className = "peripheral";
    section.hidden = true;
    section.dataset.helpTopic = String(device.helpTopic);
    const heading = document.createElement("h2");
    heading.textContent = device.caption;
    const canvas = document.createElement("canvas");
    canvas.tabIndex = 0; // it takes the focus, so F1 opens its topic
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", device.caption);
    const description = document.createElement("p");
    description.className = "description";
    description.id = "description-" + device.key;
    canvas.setAttribute("aria-describedby", description.id);
    section.append(heading, canvas, description);
    $("devicePanels").append(section);
    panels.push({ id, device, section, canvas, description });

    const button = document.createElement("button");
    button.type = "button";
    button.textContent = device.button;
    button.title = device.hint;
    button.addEventListener("click", () => {
      showDevice(id);
      drawAll();
    });
    $("deviceButtons").append(button);
  });
  // The mouse moves the heater's thermostat, as on the desktop: a click, or a drag with the button held.
  const thermostat = (e) => {
    if (!(e.buttons & 1)) return;
    const r = panels[5].canvas.getBoundingClientRect();
    session.heaterClick(Math.round(e.clientY - r.top));
    drawAll();
  };
  panels[5].canvas.addEventListener("mousedown", thermostat);
  panels[5].canvas.addEventListener("mousemove", thermostat);
}

function bindControls() {
  const click = (id, f) => $(id).addEventListener("click", f);
  click("ButtonEdit", commands.edit);
  click("ButtonAssemble", commands.assemble);
  click("ButtonStep", commands.step);
  click("ButtonRun", commands.run);
  click("ButtonStop", commands.stop);
  click("ButtonContinuous", commands.continueRun);
  click("ButtonReset", commands.reset);
  click("ButtonStepBack", commands.stepBack);
  click("ButtonSlow", () => setCpuInterval(slower(cpuInterval)));
  click("ButtonFast", () => setCpuInterval(faster(cpuInterval)));
  $("CpuInterval").addEventListener("change", (e) => setCpuInterval(Number(e.target.value)));
  click("ButtonIntervalReduce", () => setHardwareInterval(hardwareInterval >= 2000 ? hardwareInterval - 1000 : hardwareInterval));
  click("ButtonIntervalIncrease", () => setHardwareInterval(hardwareInterval <= 9000 ? hardwareInterval + 1000 : hardwareInterval));
  click("MenuDebugToggleBreakpoint", commands.toggleBreakpoint);
  click("MenuDebugRunToCursor", commands.runToCursor);
  click("MenuDebugStep", commands.step);
  click("MenuDebugStepBack", commands.stepBack);
  click("MenuDebugClearAllBreakpoints", commands.clearBreakpoints);
  click("MenuFileNew", () => loadText("untitled.asm", ""));
  click("MenuFileSave", saveFile);
  click("MenuLabsCheck", checkProgram);
  click("MenuHelpContents", () => showHelp("Contents001"));
  click("ButtonHelpClose", () => ($("HelpPanel").hidden = true));
  click("ButtonLabCheck", checkProgram);
  click("TabSource", () => showTab("Source"));
  click("TabList", () => showTab("List"));
  click("TabConfig", () => showTab("Config"));
  $("FileOpenInput").addEventListener("change", (e) => {
    if (e.target.files[0]) openFile(e.target.files[0]);
    e.target.value = "";
  });
  $("LabOpenInput").addEventListener("change", (e) => {
    if (e.target.files[0]) openLab(e.target.files[0]);
    e.target.value = "";
  });
  for (const r of document.querySelectorAll('input[name="ramView"]')) r.addEventListener("change", () => drawRam());
  // Drag and drop of a source file onto the page.
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (file) openFile(file);
  });
  // The menus open and close like the desktop's.
  for (const menu of document.querySelectorAll(".menu")) {
    const title = menu.querySelector(".menu-title");
    const items = menu.querySelector(".menu-items");
    title.addEventListener("click", () => {
      const open = items.hidden;
      for (const other of document.querySelectorAll(".menu-items")) other.hidden = true;
      for (const t of document.querySelectorAll(".menu-title")) t.setAttribute("aria-expanded", "false");
      items.hidden = !open;
      title.setAttribute("aria-expanded", String(open));
    });
    items.addEventListener("click", (e) => {
      if (e.target.closest("button")) {
        items.hidden = true;
        title.setAttribute("aria-expanded", "false");
      }
    });
  }
  // The keyboard input that IN 00 waits for.
  $("KeyboardInput").addEventListener("keydown", (e) => {
    if (!session.waitingForKey()) return;
    if (e.key === "F8" && e.shiftKey) return; // Step back, below
    const code = keyCode(e.key);
    if (code === null) return;
    e.preventDefault();
    session.giveKey(code);
    handleEvents();
    drawAll();
  });
  // The desktop's keys, where the browser lets a page have them.
  document.addEventListener("keydown", (e) => {
    const f = {
      F8: e.shiftKey ? commands.stepBack : commands.step,
      F9: commands.run,
      F4: commands.runToCursor,
    }[e.key];
    if (f && !e.ctrlKey && !e.altKey) {
      e.preventDefault();
      f();
    } else if (e.key === "F1") {
      e.preventDefault();
      helpForFocus();
    } else if (e.key === "Escape" && session.running()) {
      commands.stop();
    }
  });
}

function fillExamples() {
  for (const [name, text] of Object.entries(exampleLabs)) {
    const b = document.createElement("button");
    b.type = "button";
    b.setAttribute("role", "menuitem");
    b.textContent = "Example lab: " + name;
    b.addEventListener("click", () => useLab(name, text));
    $("LabsMenu").append(b);
  }
  for (const [name, text] of Object.entries(examples)) {
    const b = document.createElement("button");
    b.type = "button";
    b.setAttribute("role", "menuitem");
    b.textContent = name;
    b.addEventListener("click", () => {
      const read = openSourceBytes(name, text);
      if (read.error !== undefined) message(read.error);
      else loadText(name, read.text);
    });
    $("ExamplesMenu").append(b);
  }
}

async function start() {
  await loadCore();
  await loadHelp();
  session = newSession();
  const kept = keptText(pageStorage(window), kStorageKey);
  editor = createEditor($("memoSource"), {
    text: kept ?? "",
    keys: [{ key: "F5", run: () => (commands.toggleBreakpoint(), true) }],
    onEdit(text) {
      session.sourceEdited(editorText(text));
      markLabOutOfDate();
      keep();
    },
    onMarks() {
      session.setBreakpointLines(intVector(editor.markLines()));
    },
  });
  session.sourceEdited(source());
  buildPeripherals();
  bindControls();
  fillExamples();
  setHardwareInterval(hardwareInterval);
  setCpuInterval(cpuInterval);
  setInterval(() => {
    session.statusClearTick();
    session.heaterTick();
    dirty = true;
  }, 1000);
  const frame = () => {
    if (dirty) drawAll();
    requestAnimationFrame(frame);
  };
  drawAll();
  drawList();
  requestAnimationFrame(frame);
  document.body.dataset.ready = "true";
  // For the browser tests and the figures: the session, and the drawing of one frame.
  window.ferrule = { session, editor, drawAll, handleEvents, commands, stats, benchSteps, setCpuInterval };
}

start();
