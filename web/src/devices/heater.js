// The heater and thermostat on port 03: the thermometer's column top comes from the core; a click
// on the picture moves the temperature (the core's setFromClick).
export const heater = {
  key: "heater",
  caption: "Heater and Thermostat",
  button: "Heater",
  width: 200,
  height: 200,
  draw(ctx, s) {
    ctx.fillStyle = "rgb(0,128,128)";
    ctx.fillRect(0, 0, 200, 200);
    ctx.fillStyle = "#fff";
    ctx.font = "bold 12px 'Liberation Sans', Arial, sans-serif";
    ctx.textBaseline = "middle";
    ctx.fillText("Port 03", 6, 12);
    ctx.fillText("Heater", 40, 68);
    ctx.font = "bold 10px 'Liberation Sans', Arial, sans-serif";
    ctx.fillText("Thermostat", 110, 74);
    // The heater's case and its lamp, red with ON while it heats.
    ctx.fillStyle = "rgb(190,190,190)";
    ctx.fillRect(8, 80, 100, 30);
    ctx.fillStyle = s.on ? "rgb(255,0,0)" : "rgb(120,120,120)";
    ctx.fillRect(22, 88, 72, 14);
    ctx.fillStyle = s.on ? "rgb(255,255,0)" : "#000";
    ctx.fillText(s.on ? "ON" : "OFF", 28, 95);
    // The thermometer: the glass, the scale, the mercury from its top down to the bulb.
    ctx.fillStyle = "#fff";
    ctx.fillRect(168, 20, 12, 132);
    ctx.fillStyle = "rgb(255,0,0)";
    if (s.drawn) {
      // The column, once the model has drawn its thermometer.
      const top = Math.max(20, Math.min(150, s.mercuryTop));
      ctx.fillRect(171, top, 6, 152 - top);
    }
    ctx.beginPath();
    ctx.arc(174, 160, 9, 0, 2 * Math.PI);
    ctx.fill();
    ctx.fillStyle = "#fff";
    ctx.font = "9px 'Liberation Sans', Arial, sans-serif";
    for (const [t, label] of [[40, "40C"], [20, "20C"], [0, "0C"]]) ctx.fillText("-" + label, 181, 150 - t * 3);
    ctx.fillStyle = s.thermostatOn ? "rgb(255,255,0)" : "rgb(200,200,200)";
    ctx.beginPath();
    ctx.moveTo(166, 85);
    ctx.lineTo(160, 81);
    ctx.lineTo(160, 89);
    ctx.fill();
    ctx.fillStyle = "rgb(255,255,0)";
    ctx.font = "bold 13px 'Liberation Mono', 'Courier New', monospace";
    ctx.fillText(s.readout, 30, 152);
    ctx.fillStyle = "#fff";
    ctx.fillRect(78, 172, 64, 18);
    ctx.fillStyle = "#000";
    ctx.font = "12px 'Liberation Sans', Arial, sans-serif";
    ctx.textAlign = "center";
    if (s.drawn) ctx.fillText(s.temperature.trim(), 110, 181);
    ctx.textAlign = "start";
  },
  describe(s) {
    return `Heater ${s.on ? "on" : "off"}; thermostat ${s.thermostatOn ? "on" : "off"}; temperature ${s.temperature.trim()}. Port byte ${s.readout}.`;
  },
};
