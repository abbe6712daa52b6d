// The VDU: the screen memory C0..FF as four rows of sixteen characters.
export const vdu = {
  key: "vdu",
  caption: "VDU C0..FF",
  button: "VDU",
  width: 16 * 14 + 8,
  height: 4 * 22 + 8,
  draw(ctx, screen) {
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, this.width, this.height);
    ctx.fillStyle = "rgb(0,255,0)";
    ctx.font = "bold 18px 'Liberation Mono', 'Courier New', monospace";
    ctx.textBaseline = "top";
    for (let i = 0; i < 64; i++) {
      const c = screen.charCodeAt(i);
      const ch = c >= 32 && c !== 127 ? String.fromCharCode(c) : " ";
      ctx.fillText(ch, 4 + (i % 16) * 14, 4 + Math.floor(i / 16) * 22);
    }
  },
  describe(screen) {
    const rows = [];
    for (let r = 0; r < 4; r++) rows.push(screen.slice(r * 16, r * 16 + 16).replace(/[^\x20-\x7e]/g, " ").trimEnd());
    return "Screen: " + rows.map((r, i) => `row ${i + 1} "${r}"`).join(", ") + ".";
  },
};
