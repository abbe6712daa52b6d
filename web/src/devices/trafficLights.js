// Traffic lights on port 01: the scene, housings and wires from the core's geometry table, the six
// lamps at the model's lamp boxes in the model's colours.
import { readout, rgb, line } from "./canvas.js";
import { geometry } from "../core.js";

function lamp(ctx, [l, t, r, b], colour) {
  ctx.fillStyle = colour;
  ctx.strokeStyle = "#000";
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.ellipse((l + r - 1) / 2, (t + b - 1) / 2, (r - l - 1) / 2, (b - t - 1) / 2, 0, 0, 2 * Math.PI);
  ctx.fill();
  ctx.stroke();
}

export const trafficLights = {
  key: "trafficLights",
  caption: "Traffic Lights on Port One",
  button: "Traffic Lights", // the View menu's item
  hint: "SHOW TRAFFIC LIGHTS",
  helpTopic: 3,
  width: 200,
  height: 199,
  // The picture without the lamps' state: drawn once, then under every frame.
  scene(ctx) {
    const g = geometry().trafficLights;
    const sky = ctx.createLinearGradient(0, 0, 0, g.groundTop);
    sky.addColorStop(0, rgb(g.skyTop));
    sky.addColorStop(1, rgb(g.skyBottom));
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, 200, g.groundTop);
    ctx.fillStyle = rgb(g.ground);
    ctx.fillRect(0, g.groundTop, 200, g.panelTop - g.groundTop);
    ctx.fillStyle = rgb(g.groundEdge);
    ctx.fillRect(0, g.groundTop, 200, 2);
    ctx.fillStyle = rgb(g.panel);
    ctx.fillRect(0, g.panelTop, 200, 50);
    ctx.fillStyle = rgb(g.panelEdge);
    ctx.fillRect(0, g.panelTop, 200, 1);
    ctx.lineWidth = 1;
    for (const w of g.wires) {
      ctx.strokeStyle = rgb(w.colour);
      line(ctx, w.terminalX, g.terminalY, w.terminalX, w.routeY);
      line(ctx, w.terminalX, w.routeY, w.poleWireX, w.routeY);
      line(ctx, w.poleWireX, w.routeY, w.poleWireX, g.wireTop);
    }
    for (const [left, poleX] of g.housings) {
      ctx.fillStyle = rgb(g.pole);
      ctx.fillRect(poleX, 94, 9, 36);
      ctx.fillStyle = rgb(g.foot);
      ctx.fillRect(poleX - 5, 128, 19, 4);
      ctx.fillStyle = rgb(g.housing);
      ctx.strokeStyle = rgb(g.housingEdge);
      ctx.beginPath();
      ctx.roundRect(left + 0.5, 16.5, 36, 77, 5);
      ctx.fill();
      ctx.stroke();
      ctx.strokeStyle = rgb(g.visor);
      ctx.lineWidth = 2;
      for (const top of g.visorTops) {
        ctx.beginPath();
        ctx.ellipse(left + 4 + 13.5, top - 2 + 10, 13.5, 10, 0, -Math.PI * (160 / 180), -Math.PI * (20 / 180));
        ctx.stroke();
      }
      ctx.lineWidth = 1;
    }
    ctx.fillStyle = "rgb(220,175,60)";
    ctx.strokeStyle = "rgb(120,90,20)";
    for (const x of g.terminals) {
      ctx.fillRect(x - 2, g.terminalY - 2, 4, 4);
      ctx.strokeRect(x - 1.5, g.terminalY - 1.5, 4, 4);
    }
    ctx.fillStyle = "rgb(230,230,210)";
    ctx.font = "bold 9px 'Liberation Sans', Arial, sans-serif";
    ctx.textBaseline = "middle";
    ctx.textAlign = "right";
    ctx.fillText("MSB", 62, g.terminalY);
    ctx.textAlign = "left";
    ctx.fillText("LSB", 131, g.terminalY);
  },
  draw(ctx, s) {
    const g = geometry().trafficLights;
    s.lamps.forEach((l, i) => lamp(ctx, g.lampBoxes[i], s.written ? rgb(l.colour) : rgb(g.darkLamp)));
    readout(ctx, s.readout, 64, 176);
  },
  // In words, as the core describes the model for a screen reader.
  describe(s) {
    return s.description;
  },
};
