// The gap between the chosen start's pendulums, the program's separation on a logarithmic scale
// against model time, as the pendulums move, with the line of parting (0.1). A few shapes, not a
// canvas: a canvas on the page is handed to the compositor again every frame the page draws,
// shapes only when they change. The line takes its new points four times a second, not every
// frame; the whole is made again only when the plot starts, changes size or language.
import {t} from '../page/words.js';

const kLow = 1e-6;
const kMargin = {left: 52, right: 12, top: 10, bottom: 40};
const kFont = '14px system-ui, sans-serif';
export const kSvg = 'http://www.w3.org/2000/svg';

function shape(tag, attributes, text) {
  const node = document.createElementNS(kSvg, tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// `picture`: the <svg> element the plot is drawn in.
export function makeGapPlot(picture) {
  let points = [];
  let limit = 20;
  let x = null;
  let y = null;
  let line = null;
  let drawnPoints = '';  // the line's points as its attribute holds them
  let drawn = 0;  // the points on the line
  let lastDrawn = 0;
  let shown = null;  // the size in CSS pixels as the resize observer last told it

  function drawNew() {
    if (!line || points.length - drawn < 2 && drawn > 0 || points.length < 2) return;
    for (const [seconds, gap] of points.slice(drawn)) drawnPoints += `${x(seconds)},${y(gap)} `;
    line.setAttribute('points', drawnPoints);
    drawn = points.length;
    lastDrawn = performance.now();
  }

  function draw() {
    shown = shown || {width: picture.clientWidth, height: picture.clientHeight};
    const {width, height} = shown;
    picture.setAttribute('viewBox', `0 0 ${width} ${height}`);
    const w = width - kMargin.left - kMargin.right;
    const h = height - kMargin.top - kMargin.bottom;
    x = seconds => kMargin.left + w * seconds / limit;
    y = gap => kMargin.top + h * (1 - Math.log10(Math.max(gap, kLow) / kLow) / 6);
    const label = (at, anchor, baseline, text) => shape('text', {
      x: at.x, y: at.y, 'text-anchor': anchor, 'dominant-baseline': baseline, direction: 'ltr',
      fill: '#000', style: `font: ${kFont}`}, text);
    const parts = [
      shape('rect', {width, height, fill: '#fff'}),
      shape('rect', {x: kMargin.left - 0.5, y: kMargin.top - 0.5, width: w + 1, height: h + 1,
        fill: 'none', stroke: '#000'}),
    ];
    for (let power = -6; power <= 0; power += 2) {
      parts.push(label({x: kMargin.left - 4, y: y(10 ** power)}, 'end', 'middle', `1e${power}`));
    }
    for (let s = 0; s <= limit; s += 5) {
      parts.push(label({x: x(s), y: kMargin.top + h + 3}, 'middle', 'hanging', String(s)));
    }
    const title = label({x: kMargin.left + w / 2, y: kMargin.top + h + 20}, 'middle', 'hanging',
        t('explore.time_label'));
    title.removeAttribute('direction');
    parts.push(title);
    parts.push(shape('line', {x1: x(0), y1: y(0.1), x2: x(limit), y2: y(0.1), stroke: '#000',
      'stroke-dasharray': '4 4'}));
    line = shape('polyline', {fill: 'none', stroke: '#c00', 'stroke-width': 2,
      'stroke-miterlimit': 10});
    parts.push(line);
    picture.replaceChildren(...parts);
    drawnPoints = '';
    drawn = 0;
    drawNew();
  }

  new ResizeObserver(([entry]) => {
    shown = {width: entry.contentRect.width, height: entry.contentRect.height};
    draw();
  }).observe(picture);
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
    // All of it again, the words in the page's language.
    redraw: draw,
    // What is not drawn yet, at once (the run has ended).
    flush() {
      if (x) drawNew();
    },
  };
}
