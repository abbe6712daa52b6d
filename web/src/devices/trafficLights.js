// Traffic lights on port 01: the six lamps at the core's lamp boxes, lit in the core's colours.
import { readout, rgb } from "./canvas.js";

export const trafficLights = {
  key: "trafficLights",
  caption: "Traffic Lights on Port One",
  button: "Traffic Lights",
  width: 200,
  height: 199,
  draw(ctx, s) {
    const sky = ctx.createLinearGradient(0, 0, 0, 122);
    sky.addColorStop(0, "rgb(110,170,235)");
    sky.addColorStop(1, "rgb(200,228,250)");
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, 200, 122);
    ctx.fillStyle = "rgb(70,140,50)";
    ctx.fillRect(0, 122, 200, 28);
    ctx.fillStyle = "rgb(35,35,30)";
    ctx.fillRect(0, 150, 200, 50);
    for (const [left, poleX] of [[33, 46], [124, 137]]) {
      ctx.fillStyle = "rgb(70,70,70)";
      ctx.fillRect(poleX, 94, 9, 36);
      ctx.fillStyle = "rgb(40,40,40)";
      ctx.fillRect(poleX - 5, 128, 19, 4);
      ctx.fillStyle = "rgb(15,15,15)";
      ctx.beginPath();
      ctx.roundRect ? ctx.roundRect(left, 16, 36, 77, 5) : ctx.rect(left, 16, 36, 77);
      ctx.fill();
    }
    for (const lamp of s.lamps) {
      const [l, t, r, b] = lamp.box;
      ctx.fillStyle = s.written ? rgb(lamp.colour) : "#000";
      ctx.beginPath();
      ctx.ellipse((l + r - 1) / 2, (t + b - 1) / 2, (r - l - 1) / 2, (b - t - 1) / 2, 0, 0, 2 * Math.PI);
      ctx.fill();
    }
    readout(ctx, s.readout, 64, 176);
  },
  describe(s) {
    const lit = s.lamps.filter((l) => s.written && l.lit).length;
    return `Six lamps, ${lit} lit; port byte ${s.readout}.`;
  },
};
