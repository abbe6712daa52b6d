// The stepper motor on port 05, drawn from the core's geometry table: the stator, the 36 coils lit
// by the phases of the last byte, the rotor's spokes for its state and the row of bits.
import { geometry } from "../core.js";
import { rgb } from "./canvas.js";

function disc(ctx, x, y, r, colour) {
  ctx.fillStyle = colour;
  ctx.beginPath();
  ctx.arc(x, y, r, 0, 2 * Math.PI);
  ctx.fill();
}

export const stepper = {
  key: "stepper",
  caption: "Stepper Motor - Port 5",
  button: "Stepper Motor", // the View menu's item
  hint: "SHOW STEPPER MOTOR",
  helpTopic: 7,
  width: 200,
  height: 218,
  // The stator on black: drawn once, then under every frame.
  scene(ctx) {
    const g = geometry().stepper;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, 200, 218);
    disc(ctx, g.centre[0], g.centre[1], g.statorRadius, rgb(g.stator));
  },
  draw(ctx, s) {
    const g = geometry().stepper;
    const [cx, cy] = g.centre;
    const byte = s.written ? s.lastByte : 0;
    for (const [x, y, mask] of g.coils) disc(ctx, x, y, g.coilRadius, rgb(byte & mask ? g.coilOn : g.coilOff));
    ctx.strokeStyle = rgb(g.rotor);
    ctx.lineWidth = g.spokePen;
    ctx.lineCap = "round";
    const ends = g.spokes[String(s.written ? s.state : 1)];
    ctx.beginPath();
    for (let i = 0; i < ends.length; i += 2) {
      ctx.moveTo(cx, cy);
      ctx.lineTo(ends[i], ends[i + 1]);
    }
    ctx.stroke();
    ctx.lineCap = "butt";
    ctx.lineWidth = 1;
    ctx.strokeStyle = "#fff";
    for (const [x1, y1, x2, y2] of g.wires) {
      ctx.beginPath();
      ctx.moveTo(x1 + 0.5, y1);
      ctx.lineTo(x2 + 0.5, y2);
      ctx.stroke();
    }
    if (!s.written) return;
    ctx.font = "13px 'Liberation Sans', Arial, sans-serif";
    ctx.textBaseline = "top";
    const cell = (x, text, fore, back) => {
      ctx.fillStyle = back;
      ctx.fillRect(x, g.bitsY, ctx.measureText(text).width, 16);
      ctx.fillStyle = fore;
      ctx.fillText(text, x, g.bitsY);
    };
    cell(g.bitX[0] + 10, "LSB", "#000", rgb(g.bitZeroBack));
    for (let k = 0; k < 8; k++) {
      const one = (s.lastByte >> k) & 1;
      cell(g.bitX[k], one ? "1" : "0", one ? rgb(g.bitOne) : "#000", rgb(one ? g.bitOneBack : g.bitZeroBack));
    }
  },
  // In words, as the core describes the model for a screen reader.
  describe(s) {
    return s.description;
  },
};
