// The snake in the maze on port 04: the trail and the head at the core's positions.
import { readout } from "./canvas.js";

export const maze = {
  key: "maze",
  caption: "Snake and Maze",
  button: "Snake and Maze",
  width: 200,
  height: 271,
  draw(ctx, s) {
    ctx.fillStyle = "rgb(0,255,0)";
    ctx.fillRect(0, 0, 200, 271);
    ctx.fillStyle = "#fff";
    ctx.fillRect(10, 10, 180, 220);
    ctx.fillStyle = "rgb(0,0,128)";
    for (const [x, y] of s.trail) {
      ctx.beginPath();
      ctx.arc(x, y, 4, 0, 2 * Math.PI);
      ctx.fill();
    }
    ctx.fillStyle = "rgb(255,0,0)";
    ctx.beginPath();
    ctx.arc(s.head[0], s.head[1], 5, 0, 2 * Math.PI);
    ctx.fill();
    readout(ctx, s.readout, 68, 245, s.readoutOnYellow ? "rgb(255,255,0)" : "#fff");
  },
  describe(s) {
    return `Snake head at ${s.head[0]}, ${s.head[1]}; trail of ${s.trail.length} positions.`;
  },
};
