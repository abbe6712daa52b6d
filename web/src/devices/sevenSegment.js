// Two seven-segment displays on port 02: each segment's pixel lines come from the core.
import { readout } from "./canvas.js";
import { geometry } from "../core.js";

export const sevenSegment = {
  key: "sevenSegment",
  caption: "Seven Segment Displays",
  button: "Seven Segment",
  width: 199,
  height: 205,
  draw(ctx, s) {
    ctx.fillStyle = "rgb(0,128,0)";
    ctx.fillRect(0, 0, 199, 205);
    ctx.fillStyle = "rgb(20,20,20)";
    ctx.fillRect(18, 14, 163, 150);
    const g = geometry().sevenSegment;
    ctx.lineWidth = 1;
    s.displays.forEach((lit, display) => {
      g.displays[display].forEach((lines, k) => {
        ctx.strokeStyle = s.drawn && lit[k] ? "rgb(255,0,0)" : "rgb(60,20,20)";
        ctx.beginPath();
        for (let i = 0; i < lines.length; i += 4) {
          ctx.moveTo(lines[i] + 0.5, lines[i + 1] + 0.5);
          ctx.lineTo(lines[i + 2] + 0.5, lines[i + 3] + 0.5);
        }
        ctx.stroke();
      });
    });
    readout(ctx, s.readout, 68, 176);
  },
  describe(s) {
    const lit = s.displays.map((d) => (s.drawn ? d.filter(Boolean).length : 0));
    return `Left display ${lit[0]} segments lit, right display ${lit[1]}; port byte ${s.readout}.`;
  },
};
