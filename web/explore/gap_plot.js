// The gap between the chosen start's pendulums, the program's separation on a logarithmic scale
// against model time, as the pendulums move, with the line of parting (0.1). The new piece of the
// line is drawn four times a second, not every frame (a canvas changed is a canvas composited
// again); the whole only when the plot starts or changes size.
import {t} from '../page/words.js';

const kLow = 1e-6;
const kMargin = {left: 52, right: 12, top: 10, bottom: 40};
const kFont = '14px system-ui, sans-serif';

export function makeGapPlot(canvas) {
  let points = [];
  let limit = 20;
  let x = null;
  let y = null;
  let drawn = 0;  // the points whose piece of the line is on the canvas
  let lastDrawn = 0;

  function drawNew() {
    if (points.length - drawn < 2 && drawn > 0 || points.length < 2) return;
    const c = canvas.getContext('2d');
    c.strokeStyle = '#c00';
    c.lineWidth = 2;
    c.beginPath();
    const from = Math.max(drawn - 1, 0);
    points.slice(from).forEach(([seconds, gap], k) => (k ? c.lineTo : c.moveTo).call(c, x(seconds), y(gap)));
    c.stroke();
    drawn = points.length;
    lastDrawn = performance.now();
  }

  function draw() {
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const c = canvas.getContext('2d');
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.fillStyle = '#fff';
    c.fillRect(0, 0, width, height);
    const w = width - kMargin.left - kMargin.right;
    const h = height - kMargin.top - kMargin.bottom;
    x = seconds => kMargin.left + w * seconds / limit;
    y = gap => kMargin.top + h * (1 - Math.log10(Math.max(gap, kLow) / kLow) / 6);
    c.strokeStyle = '#000';
    c.strokeRect(kMargin.left - 0.5, kMargin.top - 0.5, w + 1, h + 1);
    c.font = kFont;
    c.fillStyle = '#000';
    c.textAlign = 'right';
    c.textBaseline = 'middle';
    for (let power = -6; power <= 0; power += 2) c.fillText(`1e${power}`, kMargin.left - 4, y(10 ** power));
    c.textAlign = 'center';
    c.textBaseline = 'top';
    for (let s = 0; s <= limit; s += 5) c.fillText(String(s), x(s), kMargin.top + h + 3);
    c.fillText(t('explore.time_label'), kMargin.left + w / 2, kMargin.top + h + 20);
    c.setLineDash([4, 4]);
    c.beginPath();
    c.moveTo(x(0), y(0.1));
    c.lineTo(x(limit), y(0.1));
    c.stroke();
    c.setLineDash([]);
    drawn = 0;
    drawNew();
  }


  new ResizeObserver(() => draw()).observe(canvas);
  return {
    restart(seconds) {
      points = [];
      limit = seconds;
      draw();
    },
    add(seconds, gap) {
      if (Number.isFinite(gap)) points.push([seconds, gap]);
      if (x && performance.now() - lastDrawn >= 250) drawNew();
    },
    // What is not drawn yet, at once (the run has ended).
    flush() {
      if (x) drawNew();
    },
  };
}
