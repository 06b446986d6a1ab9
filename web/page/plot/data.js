// The plot's data: the current start's points (the pendulums' time, the separation), the step
// changes marked among them, and the scale they need, taken from the program's measure view
// (src/measure/page_feed.h) as far as it has written them.
import {kPointSize, PointMark, program, ViewSlot} from '../program.js';

export const points = {
  times: new Float64Array(4096),
  separations: new Float32Array(4096),
  count: 0,
  stepMarks: [],  // {t, step}
  xMax: 10,       // seconds across the plot
  decades: 6,     // powers of ten down from 1
  // Set when the scale or the start changed: everything is drawn again.
  rescaled: true,
};
let read = 0;  // points of the view taken so far

let view = null;
// The program's view as it is now; null before the program runs.
export function viewNow() {
  view = program.measureView(view);
  return view;
}

function restart() {
  points.count = 0;
  points.stepMarks = [];
  points.xMax = 10;
  points.decades = 6;
  points.rescaled = true;
}

// 10, 20, 50, 100, ... seconds.
function nextScale(x) {
  const power = Math.pow(10, Math.floor(Math.log10(x) + 1e-9));
  const mantissa = Math.round(x / power);
  return (mantissa === 1 ? 2 : mantissa === 2 ? 5 : 10) * power;
}

function append(t, s) {
  if (points.count === points.times.length) {
    const longerTimes = new Float64Array(points.count * 2);
    longerTimes.set(points.times);
    points.times = longerTimes;
    const longerSeparations = new Float32Array(points.count * 2);
    longerSeparations.set(points.separations);
    points.separations = longerSeparations;
  }
  points.times[points.count] = t;
  points.separations[points.count] = s;
  points.count += 1;
  while (t > points.xMax) {
    points.xMax = nextScale(points.xMax);
    points.rescaled = true;
  }
  while (s > 0 && Math.log10(s) < -points.decades) {
    points.decades += 1;
    points.rescaled = true;
  }
}

// Takes the points the program wrote since the last look; false before the program runs.
export function take() {
  const v = viewNow();
  if (!v) return false;
  const written = v[ViewSlot.pointsWritten];
  const ringSize = v[ViewSlot.ringSize];
  if (written - read > ringSize) read = written - ringSize;  // a gap: not looked at for long
  for (; read < written; read++) {
    const at = ViewSlot.viewHeader + kPointSize * (read % ringSize);
    if (v[at + 2] === PointMark.start) restart();
    if (v[at + 2] === PointMark.stepChange) points.stepMarks.push({t: v[at], step: v[ViewSlot.step]});
    append(v[at], v[at + 1]);
  }
  return true;
}
