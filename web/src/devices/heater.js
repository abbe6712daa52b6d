// The heater and thermostat on port 03: the thermometer's column top comes from the core; a click
// on the picture moves the temperature (the core's setFromClick).
import { readout } from "./canvas.js";

export const heater = {
  key: "heater",
  caption: "Heater and Thermostat",
  button: "Heater",
  width: 200,
  height: 200,
  draw(ctx, s) {
    ctx.fillStyle = "rgb(0,128,128)";
    ctx.fillRect(0, 0, 200, 200);
    // The heater's element, red while it is on.
    ctx.fillStyle = s.on ? "rgb(255,0,0)" : "rgb(90,90,90)";
    for (let i = 0; i < 5; i++) ctx.fillRect(20 + i * 12, 60, 6, 80);
    // The thermometer: the glass, the mercury from its top down to the bulb.
    ctx.fillStyle = "#fff";
    ctx.fillRect(140, 20, 12, 135);
    ctx.fillStyle = "rgb(255,0,0)";
    const top = Math.max(20, Math.min(150, s.mercuryTop));
    ctx.fillRect(142, top, 8, 155 - top);
    ctx.beginPath();
    ctx.arc(146, 160, 9, 0, 2 * Math.PI);
    ctx.fill();
    ctx.fillStyle = "#000";
    ctx.font = "12px 'Liberation Mono', monospace";
    ctx.fillText(s.temperature, 78, 182 - 12);
    ctx.fillText(s.onOff, 10, 160);
    readout(ctx, s.readout, 68, 180);
  },
  describe(s) {
    return `Heater ${s.on ? "on" : "off"}, thermostat ${s.thermostatOn ? "on" : "off"}, temperature ${s.temperature.trim()}.`;
  },
};
