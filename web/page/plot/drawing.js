// The plot's drawing on its two canvases, in device pixels: the axes, the gap's line and the
// step changes on the one below, which only grows between two full redraws; the fitted line
// (only where the plot gives a rate) and the horizon on the one above, redrawn only when they
// change. Labels are at least kLabelPixels CSS pixels, to be read on a projector; the colours
// are the legend's (plot.css).
import {ViewSlot} from '../program.js';
import {points} from './data.js';
import {canvasLabels} from './text.js';

export const kLabelPixels = 14;
const kColours = {gap: '#5ff', fit: '#ff5', tenth: '#f77', horizon: '#f5f', step: '#fff',
                  label: '#ddd', grid: '#444'};

const formatted = t => Number(t.toPrecision(6)).toString();
const labelFont = ratio => `${kLabelPixels * ratio}px system-ui, sans-serif`;
function decadeLabel(power) {
  if (power >= -3) return String(Math.pow(10, power).toFixed(Math.max(0, -power)));
  const superscripts = {'-': '\u207b', 0: '\u2070', 1: '\u00b9', 2: '\u00b2', 3: '\u00b3', 4: '\u2074',
                        5: '\u2075', 6: '\u2076', 7: '\u2077', 8: '\u2078', 9: '\u2079'};
  return '10' + String(power).split('').map(c => superscripts[c]).join('');
}

export function plotDrawing(area, dataCanvas, overCanvas) {
  let fullRedrawDue = true;
  let box = null;
  let drawn = 0;  // points on the data canvas
  let shownFit = '';

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(area.clientWidth * ratio));
    const height = Math.max(1, Math.round(area.clientHeight * ratio));
    for (const canvas of [dataCanvas, overCanvas]) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
    }
    // Room at the left for the widest decade's label, at the right for half the last time's,
    // centred on its tick.
    const context = dataCanvas.getContext('2d', {alpha: false});
    context.font = labelFont(ratio);
    const lastLabel = context.measureText(formatted(points.xMax)).width;
    let widest = 0;
    for (let power = 0; power >= -points.decades; power--) {
      widest = Math.max(widest, context.measureText(decadeLabel(power)).width);
    }
    const left = Math.round(widest + 8 * ratio), bottom = Math.round((kLabelPixels + 9) * ratio);
    const top = Math.round(kLabelPixels / 2 * ratio + 2 * ratio);
    const right = Math.round(Math.max(12 * ratio, lastLabel / 2 + 3 * ratio));
    box = {ratio, left, top, width: Math.max(1, width - left - right),
           height: Math.max(1, height - top - bottom)};
  }
  // Plot geometry in device pixels: where a time and a separation stand.
  const xOf = t => box.left + t / points.xMax * box.width;
  const yOf = s => box.top + (-Math.log10(s)) / points.decades * box.height;
  const yOfLog = ln => box.top + (-ln / Math.LN10) / points.decades * box.height;

  function drawAxes(context, v) {
    const r = box.ratio;
    context.fillStyle = '#000';
    context.fillRect(0, 0, dataCanvas.width, dataCanvas.height);
    context.font = labelFont(r);
    context.fillStyle = kColours.label;
    context.strokeStyle = kColours.grid;
    context.lineWidth = r;
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    for (let power = 0; power >= -points.decades; power--) {
      const y = Math.round(box.top + (-power) / points.decades * box.height) + 0.5;
      context.beginPath();
      context.moveTo(box.left, y);
      context.lineTo(box.left + box.width, y);
      context.stroke();
      context.fillText(decadeLabel(power), box.left - 4 * r, y);
    }
    const tick = points.xMax / 5;
    context.textAlign = 'center';
    context.textBaseline = 'top';
    for (let t = 0; t <= points.xMax + 1e-9; t += tick) {
      const x = Math.round(xOf(t)) + 0.5;
      context.beginPath();
      context.moveTo(x, box.top);
      context.lineTo(x, box.top + box.height);
      context.stroke();
      context.fillText(formatted(t), x, box.top + box.height + 4 * r);
    }
    // A tenth of the largest gap, where the horizon is.
    if (!v || points.count === 0) return;
    const threshold = v[ViewSlot.threshold];
    context.strokeStyle = kColours.tenth;
    context.lineWidth = 2 * r;
    context.setLineDash([6 * r, 4 * r]);
    const y = Math.round(yOf(threshold)) + 0.5;
    context.beginPath();
    context.moveTo(box.left, y);
    context.lineTo(box.left + box.width, y);
    context.stroke();
    context.setLineDash([]);
  }
  function drawStepMark(context, mark) {
    const r = box.ratio;
    const x = Math.round(xOf(mark.t)) + 0.5;
    context.strokeStyle = kColours.step;
    context.lineWidth = r;
    context.setLineDash([2 * r, 3 * r]);
    context.beginPath();
    context.moveTo(x, box.top);
    context.lineTo(x, box.top + box.height);
    context.stroke();
    context.setLineDash([]);
    context.fillStyle = kColours.step;
    context.font = labelFont(r);
    context.textAlign = 'left';
    context.textBaseline = 'top';
    context.fillText(canvasLabels.step(formatted(mark.step)), x + 3 * r, box.top + 2 * r);
  }

  // The separation's line from point `from` on; a separation of 0 has no logarithm and leaves
  // a gap.
  function drawPoints(context, from) {
    context.strokeStyle = kColours.gap;
    context.lineWidth = 2 * box.ratio;
    context.beginPath();
    let open = false;
    for (let i = Math.max(0, from - 1); i < points.count; i++) {
      if (!(points.separations[i] > 0)) {
        open = false;
        continue;
      }
      const x = xOf(points.times[i]), y = yOf(points.separations[i]);
      if (open) {
        context.lineTo(x, y);
      } else {
        context.moveTo(x, y);
        open = true;
      }
    }
    context.stroke();
  }

  function drawData(v) {
    const context = dataCanvas.getContext('2d', {alpha: false});
    if (fullRedrawDue || points.rescaled) {
      drawAxes(context, v);
      drawn = 0;
      for (const mark of points.stepMarks) drawStepMark(context, mark);
      fullRedrawDue = false;
      points.rescaled = false;
    } else {
      for (const mark of points.stepMarks) if (mark.t > (drawn > 0 ? points.times[drawn - 1] : -1)) drawStepMark(context, mark);
    }
    if (points.count > drawn) drawPoints(context, drawn);
    drawn = points.count;
  }

  // The fitted line (`fit` from reading.js, or null) and the horizon, redrawn only when they
  // change.
  function drawFit(fit, intercept, horizon, redraw) {
    const key = [fit && fit.rate, fit && fit.from, fit && fit.to, intercept, horizon, points.count > 0].join();
    if (key === shownFit && !redraw) return;
    shownFit = key;
    const context = overCanvas.getContext('2d');
    const r = box.ratio;
    context.clearRect(0, 0, overCanvas.width, overCanvas.height);
    if (points.count === 0) return;
    context.save();
    context.beginPath();
    context.rect(box.left, box.top, box.width, box.height);
    context.clip();
    if (fit) {
      context.strokeStyle = kColours.fit;
      context.lineWidth = 3 * r;
      context.beginPath();
      context.moveTo(xOf(fit.from), yOfLog(intercept + fit.rate * fit.from));
      context.lineTo(xOf(fit.to), yOfLog(intercept + fit.rate * fit.to));
      context.stroke();
    }
    if (Number.isFinite(horizon)) {
      const x = Math.round(xOf(horizon)) + 0.5;
      context.strokeStyle = kColours.horizon;
      context.lineWidth = 2 * r;
      context.beginPath();
      context.moveTo(x, box.top);
      context.lineTo(x, box.top + box.height);
      context.stroke();
    }
    context.restore();
  }

  return {
    // Everything again at the next draw (the canvas's size may have changed too, when `resized`).
    redrawAll(resized) {
      fullRedrawDue = true;
      if (resized) box = null;
    },
    // The plot as the view `v` and the points stand, with the fit `fit` (reading.js) or none.
    draw(v, fit) {
      const redraw = fullRedrawDue || points.rescaled || !box;
      if (redraw) layout();
      drawData(v);
      drawFit(fit, v[ViewSlot.intercept], v[ViewSlot.horizon], redraw);
    },
  };
}
