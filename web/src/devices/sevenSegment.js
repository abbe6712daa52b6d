// Two seven-segment displays on port 02, drawn from the core's geometry table: the board with its
// bus and enable wires, the two bodies, each segment's 1-pixel lines lit in yellow.
import { geometry } from "../core.js";
import { rgb, label } from "./canvas.js";

export const sevenSegment = {
  key: "sevenSegment",
  caption: "Seven Segment Displays",
  button: "Seven Segment Displays", // the View menu's item
  hint: "SHOW SEVEN SEGMENT DISPLAYS",
  helpTopic: 2,
  width: 199,
  height: 205,
  // The board without the segments' state: drawn once, then under every frame.
  scene(ctx) {
    const g = geometry().sevenSegment;
    ctx.fillStyle = rgb(g.board);
    ctx.fillRect(0, 0, 199, 205);
    ctx.fillStyle = "#fff";
    ctx.font = "bold 12px 'Liberation Sans', Arial, sans-serif";
    label(ctx, "PORT 2", g.title, "center");
    ctx.strokeStyle = rgb(g.wire);
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let i = 0; i < g.wires.length; i += 4) {
      ctx.moveTo(g.wires[i] + 0.5, g.wires[i + 1] + 0.5);
      ctx.lineTo(g.wires[i + 2] + 0.5, g.wires[i + 3] + 0.5);
    }
    ctx.stroke();
    ctx.fillStyle = rgb(g.wire);
    for (let i = 0; i < g.dots.length; i += 2) ctx.fillRect(g.dots[i], g.dots[i + 1], 3, 3);
    // The inverter: a triangle pointing left with its bubble.
    const [tip, y] = g.inverter;
    ctx.fillStyle = rgb(g.inverterFill);
    ctx.beginPath();
    ctx.moveTo(tip + 4, y);
    ctx.lineTo(tip + 14, y - 6);
    ctx.lineTo(tip + 14, y + 6);
    ctx.closePath();
    ctx.fill();
    ctx.stroke();
    ctx.beginPath();
    ctx.arc(tip + 2, y, 2, 0, 2 * Math.PI);
    ctx.fill();
    ctx.stroke();
    ctx.fillStyle = "#fff";
    ctx.font = "8px 'Liberation Sans', Arial, sans-serif";
    for (const b of g.enableLabels) label(ctx, "EN", b, "left");
    ctx.fillStyle = "#000";
    ctx.strokeStyle = rgb(g.bodyEdge);
    for (const [l, t, w, h] of g.bodies) {
      ctx.beginPath();
      ctx.roundRect(l + 0.5, t + 0.5, w, h, 3);
      ctx.fill();
      ctx.stroke();
    }
    ctx.fillStyle = "rgb(220,175,60)";
    ctx.strokeStyle = "rgb(120,90,20)";
    for (const x of g.terminals) {
      ctx.fillRect(x - 2, g.terminalY - 2, 4, 4);
      ctx.strokeRect(x - 1.5, g.terminalY - 1.5, 4, 4);
    }
    ctx.fillStyle = "#fff";
    ctx.font = "bold 9px 'Liberation Sans', Arial, sans-serif";
    label(ctx, "MSB", g.msbLabel, "right");
    label(ctx, "LSB", g.lsbLabel, "left");
  },
  draw(ctx, s) {
    const g = geometry().sevenSegment;
    s.displays.forEach((lit, display) => {
      g.displays[display].forEach((lines, k) => {
        ctx.strokeStyle = !s.drawn ? rgb(g.unlitOutline) : lit[k] ? rgb(g.lit) : "#000";
        ctx.beginPath();
        for (let i = 0; i < lines.length; i += 4) {
          ctx.moveTo(lines[i] + 0.5, lines[i + 1] + 0.5);
          ctx.lineTo(lines[i + 2] + 0.5, lines[i + 3] + 0.5);
        }
        ctx.stroke();
      });
    });
    ctx.fillStyle = rgb(g.lit);
    ctx.font = "bold 13px 'Liberation Mono', 'Courier New', monospace";
    ctx.textBaseline = "top";
    ctx.fillText(s.readout, g.readout[0] + 1, g.readout[1]);
  },
  // In words, as the core describes the model for a screen reader.
  describe(s) {
    return s.description;
  },
};
