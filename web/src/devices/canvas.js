// A canvas sized in CSS pixels and drawn at the screen's device pixel ratio, so the browser's zoom
// keeps it sharp; the drawing code works in the picture's own pixels.
export function prepare(canvas, width, height) {
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = width + "px";
  canvas.style.height = height + "px";
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
  }
  const ctx = canvas.getContext("2d");
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  return ctx;
}

export function rgb([r, g, b]) {
  return `rgb(${r},${g},${b})`;
}

// The readout under a picture: eight binary digits in a white box.
export function readout(ctx, text, x, y, back = "#fff") {
  ctx.fillStyle = back;
  ctx.fillRect(x, y, 64, 16);
  ctx.strokeStyle = "#000";
  ctx.lineWidth = 1;
  ctx.strokeRect(x + 0.5, y + 0.5, 63, 15);
  ctx.fillStyle = "#000";
  ctx.font = "bold 11px 'Liberation Mono', 'Courier New', monospace";
  ctx.textBaseline = "middle";
  ctx.textAlign = "center";
  ctx.fillText(text, x + 32, y + 8.5);
  ctx.textAlign = "start";
}

// A 1-pixel line between pixel centres, so it stays sharp.
export function line(ctx, x1, y1, x2, y2) {
  ctx.beginPath();
  ctx.moveTo(x1 + 0.5, y1 + 0.5);
  ctx.lineTo(x2 + 0.5, y2 + 0.5);
  ctx.stroke();
}

// A text in a box of the geometry table, aligned left, centred or right and centred in height.
export function label(ctx, text, [l, t, w, h], align) {
  ctx.textAlign = align;
  ctx.textBaseline = "middle";
  ctx.fillText(text, align === "center" ? l + w / 2 : align === "right" ? l + w : l, t + h / 2);
  ctx.textAlign = "start";
}
