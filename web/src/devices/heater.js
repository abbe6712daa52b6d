// The heater and thermostat on port 03, drawn from the core's geometry table: the heater's box, the
// thermometer with its scale, the thermostat's marker; the column's top is the model's. A click or a
// drag on the picture moves the temperature (the core's setFromClick).
import { geometry } from "../core.js";
import { rgb, line, label } from "./canvas.js";

const box = (ctx, [l, t, w, h]) => ctx.strokeRect(l + 0.5, t + 0.5, w, h);
const sans = (px) => `bold ${px}px 'Liberation Sans', Arial, sans-serif`;

export const heater = {
  key: "heater",
  caption: "Heater and Thermostat",
  button: "Heater and Thermostat", // the View menu's item
  hint: "SHOW HEATER AND THERMOSTAT",
  helpTopic: 5,
  width: 200,
  height: 200,
  // The picture without the heater's state: drawn once, then under every frame.
  scene(ctx) {
    const g = geometry().heater;
    ctx.fillStyle = rgb(g.room);
    ctx.fillRect(0, 0, 200, 200);
    ctx.fillStyle = "#fff";
    ctx.font = sans(12);
    label(ctx, "Port 03", g.portLabel, "left");
    ctx.lineWidth = 1;
    ctx.strokeStyle = rgb(g.wire);
    line(ctx, g.terminals[0], g.wireTop, g.terminals[0], g.terminalY - 3);
    // The heater's box, its fins and its name.
    ctx.fillStyle = rgb(g.boxFill);
    ctx.strokeStyle = rgb(g.boxEdge);
    ctx.fillRect(g.heaterBox[0], g.heaterBox[1], g.heaterBox[2], g.heaterBox[3]);
    box(ctx, g.heaterBox);
    ctx.strokeStyle = rgb(g.fin);
    ctx.lineWidth = 2;
    for (let x = g.finFirstX; x <= g.finLastX; x += g.finStep) line(ctx, x - 0.5, g.finTop, x - 0.5, g.finBottom);
    ctx.lineWidth = 1;
    ctx.fillStyle = "#fff";
    ctx.font = sans(11);
    label(ctx, "Heater", g.heaterName, "center");
    // The thermometer's tube, its bulb and scale.
    ctx.fillStyle = "#fff";
    ctx.strokeStyle = rgb(g.tubeEdge);
    ctx.beginPath();
    ctx.roundRect(g.tubeLeft + 0.5, g.tubeTop + 0.5, g.tubeRight - g.tubeLeft, g.tubeHeight, 5);
    ctx.fill();
    ctx.stroke();
    ctx.fillStyle = "rgb(255,0,0)";
    ctx.beginPath();
    ctx.arc(g.columnX, g.bulbY, g.bulbRadius, 0, 2 * Math.PI);
    ctx.fill();
    ctx.stroke();
    ctx.fillRect(g.columnX - 1, g.columnBottom, 2, 6);
    ctx.strokeStyle = "#fff";
    g.scaleMarks.forEach((y, i) => line(ctx, g.tubeRight + 1, y, g.tubeRight + (i % 2 === 0 ? 5 : 3), y));
    ctx.fillStyle = "#fff";
    ctx.font = sans(9);
    for (const [y, text] of g.scaleLabels) label(ctx, text, [g.tubeRight + 6, y - 6, 24, 12], "left");
    // The thermostat's marker, wired to the LSB terminal.
    const lsb = g.terminals[7];
    ctx.strokeStyle = rgb(g.wire);
    line(ctx, lsb, g.terminalY - 3, lsb, g.thermostatY);
    line(ctx, lsb, g.thermostatY, g.tubeLeft - 6, g.thermostatY);
    ctx.fillStyle = "rgb(255,255,0)";
    ctx.strokeStyle = "#000";
    ctx.beginPath();
    ctx.moveTo(g.tubeLeft - 1, g.thermostatY);
    ctx.lineTo(g.tubeLeft - 7, g.thermostatY - 4);
    ctx.lineTo(g.tubeLeft - 7, g.thermostatY + 4);
    ctx.closePath();
    ctx.fill();
    ctx.stroke();
    ctx.fillStyle = "#fff";
    label(ctx, "Thermostat", [100, g.thermostatY - 14, 60, 12], "right");
    // The terminals.
    ctx.fillStyle = "rgb(220,175,60)";
    ctx.strokeStyle = "rgb(120,90,20)";
    for (const x of g.terminals) {
      ctx.fillRect(x - 2, g.terminalY - 3, 4, 4);
      ctx.strokeRect(x - 1.5, g.terminalY - 2.5, 4, 4);
    }
    ctx.fillStyle = "#fff";
    label(ctx, "MSB", g.msbLabel, "right");
    label(ctx, "LSB", g.lsbLabel, "left");
  },
  draw(ctx, s) {
    const g = geometry().heater;
    // The lamp: "ON" in yellow on red while it heats, "OFF" once written and off.
    if (s.onOff) {
      const [l, t, w, h] = g.lamp;
      if (s.on) {
        ctx.fillStyle = "rgb(255,0,0)";
        ctx.fillRect(l, t, w, h);
      }
      ctx.fillStyle = s.on ? "rgb(255,255,0)" : "#000";
      ctx.font = sans(12);
      ctx.textBaseline = "middle";
      ctx.fillText(s.onOff, l, t + h / 2);
    }
    if (s.drawn) {
      // The column and the temperature's text, once the model has drawn its thermometer.
      ctx.fillStyle = "#fff";
      ctx.fillRect(g.columnX - 1, g.columnTop, 2, g.columnBottom - g.columnTop + 1);
      ctx.fillStyle = "rgb(255,0,0)";
      ctx.fillRect(g.columnX - 1, s.mercuryTop, 2, g.columnBottom - s.mercuryTop + 1);
      ctx.font = "13px 'Liberation Sans', Arial, sans-serif";
      ctx.textBaseline = "top";
      const text = s.temperature;
      ctx.fillStyle = "#fff";
      ctx.fillRect(g.temperatureX, g.temperatureY, ctx.measureText(text).width, 16);
      ctx.fillStyle = "#000";
      ctx.fillText(text, g.temperatureX, g.temperatureY);
    }
    ctx.fillStyle = "rgb(255,255,0)";
    ctx.font = "bold 13px 'Liberation Mono', 'Courier New', monospace";
    label(ctx, s.readout, g.readout, "left");
  },
  // In words, as the core describes the model for a screen reader.
  describe(s) {
    return s.description;
  },
};
