// The snake in the maze on port 04: walls, edges and legend from the core's geometry table, the
// head circles at the model's trail.
import { rgb } from "./canvas.js";
import { geometry } from "../core.js";

function polyline(ctx, points) {
  ctx.beginPath();
  ctx.moveTo(points[0][0], points[0][1]);
  for (const [x, y] of points.slice(1)) ctx.lineTo(x, y);
  ctx.stroke();
}

function text(ctx, x, y, t, back) {
  ctx.font = "bold 11px 'Liberation Mono', 'Courier New', monospace";
  ctx.textBaseline = "top";
  ctx.fillStyle = back;
  ctx.fillRect(x, y, ctx.measureText(t).width, 13);
  ctx.fillStyle = "#000";
  ctx.fillText(t, x, y);
}

export const maze = {
  key: "maze",
  caption: "Snake and Maze",
  button: "Maze", // the View menu's item
  hint: "SHOW MAZE",
  helpTopic: 6,
  width: 200,
  height: 271,
  // The field, its walls and the legend: drawn once, then under every frame.
  scene(ctx) {
    const g = geometry().maze;
    const lime = rgb([0, 255, 0]);
    ctx.fillStyle = lime;
    ctx.fillRect(0, 0, g.width, g.height);
    ctx.lineWidth = g.wallPen;
    ctx.strokeStyle = "#000";
    ctx.strokeRect(0, 0, 199, 270);
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    for (const e of g.edges) polyline(ctx, e);
    for (const [x, y, t] of g.legend) text(ctx, x, y, t, lime);
    ctx.strokeStyle = rgb([128, 128, 0]);
    for (const w of g.walls) polyline(ctx, w);
    ctx.lineCap = "butt";
    ctx.lineJoin = "miter";
  },
  draw(ctx, s) {
    const g = geometry().maze;
    const lime = rgb([0, 255, 0]);
    ctx.lineCap = "butt";
    ctx.lineJoin = "miter";
    ctx.lineWidth = 1;
    const r = g.headRadius;
    for (let i = 0; i < s.trail.length; i += 2) {
      const x = s.trail[i], y = s.trail[i + 1];
      ctx.fillStyle = rgb([255, 255, 0]);
      ctx.strokeStyle = rgb([255, 0, 0]);
      ctx.beginPath();
      ctx.ellipse(x - 0.5, y - 0.5, r - 0.5, r - 0.5, 0, 0, 2 * Math.PI);
      ctx.fill();
      ctx.stroke();
    }
    const [x, y] = g.legend[g.readoutLine];
    text(ctx, x, y, s.readout, s.readoutOnYellow ? rgb([255, 255, 0]) : lime);
  },
  // In words, as the core describes the model for a screen reader.
  describe(s) {
    return s.description;
  },
};
