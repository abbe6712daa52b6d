// The stepper motor on port 05: the rotor turned by the core's offset for its state.
import { readout } from "./canvas.js";

export const stepper = {
  key: "stepper",
  caption: "Stepper Motor - Port 5",
  button: "Stepper Motor",
  width: 200,
  height: 218,
  draw(ctx, s) {
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, 200, 218);
    ctx.strokeStyle = "rgb(192,192,192)";
    ctx.lineWidth = 6;
    ctx.beginPath();
    ctx.arc(100, 95, 70, 0, 2 * Math.PI);
    ctx.stroke();
    const angle = s.turns * 2 * Math.PI - Math.PI / 2;
    ctx.strokeStyle = "rgb(255,255,0)";
    ctx.lineWidth = 8;
    ctx.beginPath();
    ctx.moveTo(100 - Math.cos(angle) * 50, 95 - Math.sin(angle) * 50);
    ctx.lineTo(100 + Math.cos(angle) * 50, 95 + Math.sin(angle) * 50);
    ctx.stroke();
    ctx.fillStyle = "rgb(255,0,0)";
    ctx.beginPath();
    ctx.arc(100 + Math.cos(angle) * 50, 95 + Math.sin(angle) * 50, 6, 0, 2 * Math.PI);
    ctx.fill();
    readout(ctx, s.lastByte.toString(2).padStart(8, "0"), 68, 190);
  },
  describe(s) {
    return `Rotor state ${s.state}, turned ${Math.round(s.turns * 360)} degrees.`;
  },
};
