// The stepper motor on port 05: the rotor turned by the core's offset for its state.
export const stepper = {
  key: "stepper",
  caption: "Stepper Motor - Port 5",
  button: "Stepper Motor",
  width: 200,
  height: 218,
  draw(ctx, s) {
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, 200, 218);
    // The ring of 36 coils, and the teal rotor with its spokes.
    for (let i = 0; i < 36; i++) {
      const a = (i / 36) * 2 * Math.PI;
      ctx.fillStyle = i % 4 === 0 ? "rgb(255,0,0)" : "rgb(0,255,0)";
      ctx.beginPath();
      ctx.arc(100 + Math.sin(a) * 66, 100 - Math.cos(a) * 66, 6, 0, 2 * Math.PI);
      ctx.fill();
    }
    ctx.fillStyle = "rgb(0,128,128)";
    ctx.beginPath();
    ctx.arc(100, 100, 58, 0, 2 * Math.PI);
    ctx.fill();
    ctx.strokeStyle = "rgb(200,200,200)";
    ctx.lineWidth = 7;
    ctx.lineCap = "round";
    for (let k = 0; k < 5; k++) {
      const a = s.turns * 2 * Math.PI + (k / 5) * Math.PI;
      ctx.beginPath();
      ctx.moveTo(100 - Math.sin(a) * 48, 100 + Math.cos(a) * 48);
      ctx.lineTo(100 + Math.sin(a) * 48, 100 - Math.cos(a) * 48);
      ctx.stroke();
    }
    ctx.lineCap = "butt";
    ctx.lineWidth = 1;
    ctx.font = "bold 12px 'Liberation Mono', 'Courier New', monospace";
    ctx.textBaseline = "middle";
    const bits = s.lastByte.toString(2).padStart(8, "0");
    for (let i = 0; i < 8; i++) {
      ctx.fillStyle = bits[i] === "1" ? "rgb(255,0,0)" : "rgb(0,160,0)";
      ctx.fillText(bits[i], 22 + i * 11, 200);
    }
    ctx.fillStyle = "rgb(0,255,0)";
    ctx.fillText("LSB", 110, 200);
  },
  describe(s) {
    return `Stepper motor rotor in state ${s.state}, turned ${Math.round(s.turns * 360)} degrees. Last byte ${s.lastByte.toString(2).padStart(8, "0")}.`;
  },
};
