// Two seven-segment displays on port 02: each segment's pixel lines come from the core.
import { readout } from "./canvas.js";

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
    for (const segments of s.displays) {
      for (const segment of segments) {
        ctx.strokeStyle = s.drawn && segment.lit ? "rgb(255,0,0)" : "rgb(60,20,20)";
        ctx.lineWidth = 1;
        ctx.beginPath();
        for (const [x1, y1, x2, y2] of segment.lines) {
          ctx.moveTo(x1 + 0.5, y1 + 0.5);
          ctx.lineTo(x2 + 0.5, y2 + 0.5);
        }
        ctx.stroke();
      }
    }
    readout(ctx, s.readout, 68, 176);
  },
  describe(s) {
    const lit = s.displays.map((d) => d.filter((g) => s.drawn && g.lit).length);
    return `Left display ${lit[0]} segments lit, right display ${lit[1]}; port byte ${s.readout}.`;
  },
};
