// The VDU: the screen memory C0..FF as four rows of sixteen Latin-1 characters, white on black; an
// empty cell shows nothing.
const kCell = { width: 12, height: 18 };

export const vdu = {
  key: "vdu",
  caption: "VDU C0..FF",
  button: "VDU", // the View menu's item
  hint: "SHOW VDU SCREEN",
  helpTopic: 4,
  width: 16 * kCell.width + 8,
  height: 4 * kCell.height + 8,
  draw(ctx, codes) {
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, this.width, this.height);
    ctx.fillStyle = "#fff";
    ctx.font = "16px 'Liberation Mono', 'Courier New', monospace";
    ctx.textBaseline = "top";
    codes.forEach((c, i) => {
      if (c < 0) return;
      ctx.fillText(String.fromCharCode(c), 4 + (i % 16) * kCell.width, 4 + Math.floor(i / 16) * kCell.height);
    });
  },
  describe(codes) {
    const rows = [];
    for (let r = 0; r < 4; r++)
      rows.push(codes.slice(r * 16, r * 16 + 16).map((c) => (c >= 32 && c !== 127 ? String.fromCharCode(c) : " ")).join("").trimEnd());
    return "Screen: " + rows.map((r, i) => `row ${i + 1} "${r}"`).join(", ") + ".";
  },
};
