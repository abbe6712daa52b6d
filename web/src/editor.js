// The source editor: CodeMirror 6 with line numbers, the breakpoint gutter (marks follow their
// lines through edits) and the tokenizer's colours, which the core cuts line by line.
import { EditorState, StateField, StateEffect, RangeSet, RangeSetBuilder, Compartment } from "@codemirror/state";
import {
  EditorView, lineNumbers, gutter, GutterMarker, keymap, Decoration, ViewPlugin, drawSelection,
} from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, insertTab, insertNewline } from "@codemirror/commands";
import { search, searchKeymap } from "@codemirror/search";
import { cutLine } from "./core.js";

const toggleMark = StateEffect.define();
const setMarks = StateEffect.define();

class BreakpointMarker extends GutterMarker {
  toDOM() {
    const dot = document.createElement("span");
    dot.className = "breakpoint-mark";
    dot.textContent = "●";
    dot.setAttribute("aria-label", "Breakpoint");
    return dot;
  }
}
const breakpointMarker = new BreakpointMarker();

const breakpointField = StateField.define({
  create: () => RangeSet.empty,
  update(marks, tr) {
    marks = marks.map(tr.changes);
    for (const e of tr.effects) {
      if (e.is(toggleMark)) {
        let had = false;
        marks.between(e.value, e.value, () => {
          had = true;
        });
        marks = had
          ? marks.update({ filter: (from) => from !== e.value })
          : marks.update({ add: [breakpointMarker.range(e.value)] });
      } else if (e.is(setMarks)) {
        marks = RangeSet.of(e.value.map((pos) => breakpointMarker.range(pos)), true);
      }
    }
    return marks;
  },
});

const pieceMarks = {};
for (const kind of ["mnemonic", "register", "number", "label", "comment", "string"])
  pieceMarks[kind] = Decoration.mark({ class: "tok-" + kind });

function colours(view) {
  const builder = new RangeSetBuilder();
  for (const { from, to } of view.visibleRanges) {
    for (let pos = from; pos <= to; ) {
      const line = view.state.doc.lineAt(pos);
      // The core reads 8-bit text: a character beyond it stands as "?" of the same length.
      const text = line.text.replace(/[^\x00-\xff]/g, "?");
      for (const [start, length, kind] of cutLine(text)) {
        const end = Math.min(start + length, line.length);
        if (end > start) builder.add(line.from + start, line.from + end, pieceMarks[kind]);
      }
      pos = line.to + 1;
    }
  }
  return builder.finish();
}

const colouring = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.decorations = colours(view);
    }
    update(u) {
      if (u.docChanged || u.viewportChanged) this.decorations = colours(u.view);
    }
  },
  { decorations: (v) => v.decorations },
);

// Creates the editor in parent. onEdit(text) after every change of the text; onMarks() after
// every change of the breakpoints.
export function createEditor(parent, { text, onEdit, onMarks, keys }) {
  const readOnly = new Compartment();
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [
        breakpointField,
        gutter({
          class: "breakpoint-gutter",
          markers: (v) => v.state.field(breakpointField),
          initialSpacer: () => breakpointMarker,
          domEventHandlers: {
            mousedown(v, line) {
              v.dispatch({ effects: toggleMark.of(line.from) });
              return true;
            },
          },
        }),
        lineNumbers(),
        history(),
        drawSelection(),
        search({ top: true }),
        colouring,
        readOnly.of(EditorState.readOnly.of(false)),
        keymap.of([...keys, { key: "Tab", run: insertTab }, { key: "Enter", run: insertNewline }, ...searchKeymap, ...historyKeymap, ...defaultKeymap]),
        EditorView.contentAttributes.of({ "aria-label": "Source", spellcheck: "false" }),
        EditorView.updateListener.of((u) => {
          if (u.docChanged) onEdit(u.state.doc.toString());
          if (u.docChanged || u.transactions.some((t) => t.effects.some((e) => e.is(toggleMark) || e.is(setMarks))))
            onMarks();
        }),
      ],
    }),
  });
  return {
    view,
    text: () => view.state.doc.toString(),
    setText(t) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: t }, effects: setMarks.of([]) });
    },
    // The breakpoint lines, 0-based.
    markLines() {
      const lines = [];
      const marks = view.state.field(breakpointField);
      for (let it = marks.iter(); it.value; it.next()) lines.push(view.state.doc.lineAt(it.from).number - 1);
      return lines;
    },
    setMarkLines(lines) {
      const doc = view.state.doc;
      const positions = lines.filter((l) => l < doc.lines).map((l) => doc.line(l + 1).from);
      view.dispatch({ effects: setMarks.of(positions) });
    },
    toggleBreakpointAtCaret() {
      const line = view.state.doc.lineAt(view.state.selection.main.head);
      view.dispatch({ effects: toggleMark.of(line.from) });
    },
    caretLine() {
      return view.state.doc.lineAt(view.state.selection.main.head).number - 1;
    },
    select(from, to) {
      const len = view.state.doc.length;
      const anchor = Math.min(from, len), head = Math.min(to, len);
      const sel = view.state.selection.main;
      if (sel.anchor === anchor && sel.head === head) return;
      // Scrolled to only when it lies outside the lines on the screen: scrolling measures the layout.
      const seen = view.visibleRanges.some((r) => anchor >= r.from && head <= r.to);
      view.dispatch({ selection: { anchor, head }, scrollIntoView: !seen });
    },
    setLocked(locked) {
      view.dispatch({ effects: readOnly.reconfigure(EditorState.readOnly.of(locked)) });
      parent.classList.toggle("locked", locked);
    },
    focus: () => view.focus(),
  };
}
