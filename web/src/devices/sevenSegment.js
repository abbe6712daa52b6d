// Two seven-segment displays on port 02: each segment's pixel lines come from the core's geometry,
// lit in yellow in the two black bodies of the desktop's picture.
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
    ctx.fillStyle = "#fff";
    ctx.font = "bold 12px 'Liberation Sans', Arial, sans-serif";
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText("PORT 2", 100, 10);
    ctx.fillStyle = "#000";
    ctx.strokeStyle = "rgb(60,60,60)";
    ctx.lineWidth = 1;
    for (const left of [29, 113]) {
      ctx.beginPath();
      ctx.roundRect(left + 0.5, 40.5, 53, 81, 3);
      ctx.fill();
      ctx.stroke();
    }
    const g = geometry().sevenSegment;
    s.displays.forEach((lit, display) => {
      g.displays[display].forEach((lines, k) => {
        ctx.strokeStyle = !s.drawn ? "rgb(48,48,40)" : lit[k] ? "rgb(255,255,0)" : "#000";
        ctx.beginPath();
        for (let i = 0; i < lines.length; i += 4) {
          ctx.moveTo(lines[i] + 0.5, lines[i + 1] + 0.5);
          ctx.lineTo(lines[i + 2] + 0.5, lines[i + 3] + 0.5);
        }
        ctx.stroke();
      });
    });
    ctx.fillStyle = "rgb(255,255,0)";
    ctx.font = "bold 13px 'Liberation Mono', 'Courier New', monospace";
    ctx.fillText(s.readout, 94, 192);
    ctx.textAlign = "start";
  },
  describe(s) {
    const lit = s.displays.map((d) => (s.drawn ? d.filter(Boolean).length : 0));
    return `Two seven-segment displays: ${lit[0]} segments lit on the left, ${lit[1]} on the right. Port byte ${s.readout}.`;
  },
};
