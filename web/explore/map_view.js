// A map on the page: its cells as the PNG paints them, with its title, axes and colour bar in the
// page's letters at the page's resolution. A pointer or a finger over a cell says its start and
// time (onHover); a click or a tap chooses it (onChoose). Drawn on a canvas off the page and shown
// as its element's background image: a canvas on the page is handed to the compositor again
// every frame the page draws, an image only when it changes.
import {t} from '../page/words.js';
import {axisText} from './numbers.js';
import {cellColour, failedColour, kNoneColour, scaleColour, scaleOf} from './colour_scale.js';

const kMargin = {left: 56, top: 44, bottom: 46};
const kBar = {gap: 22, width: 16, text: 24};
const kFont = '14px system-ui, sans-serif';
const kLegendRow = 20;
// A map narrower than this beside its legend has the legend under it.
const kNarrowSide = 300;

function rgb([r, g, b]) {
  return `rgb(${r}, ${g}, ${b})`;
}

function unitOf(quantity) {
  return {angle1: 'rad', angle2: 'rad', domega: 'rad/s', ratio: 'length 2 / length 1',
    mass: 'mass 2 / mass 1'}[quantity];
}

export function titleOf(map) {
  return t(`explore.title.${map.settings.until.replace('-', '_')}`);
}

// `picture`: the element the map is shown in.
export function makeMapView(picture, {onHover, onChoose}) {
  const canvas = document.createElement('canvas');
  let map = null;
  let scale = null;
  let cells = null;  // the cells at one pixel each, y up
  let chosen = null;
  let box = null;  // the plot's square in CSS pixels

  function paintCells() {
    cells = document.createElement('canvas');
    cells.width = map.x.cells;
    cells.height = map.y.cells;
    const context = cells.getContext('2d');
    const image = context.createImageData(map.x.cells, map.y.cells);
    for (let j = 0; j < map.y.cells; ++j) {
      for (let i = 0; i < map.x.cells; ++i) {
        const colour = cellColour(map, scale, map.cell(i, j));
        const at = 4 * ((map.y.cells - 1 - j) * map.x.cells + i);
        image.data.set(colour, at);
        image.data[at + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
  }

  function noneText() {
    return t('explore.none_by', {seconds: axisText(scale.high)});
  }

  function hasFailed() {
    return map.cells.some(value => value >= 0x8000);
  }

  // The bar beside the map; its legend (none by the limit, run failed) under the bar, or under
  // the map at `below` where the map is narrow.
  function drawBar(c, x, side, below) {
    const barHeight = below === null ? side - 44 : side;
    const top = kMargin.top;
    for (let row = 0; row < barHeight; ++row) {
      c.fillStyle = rgb(scaleColour(1 - (row + 0.5) / barHeight));
      c.fillRect(x, top + row, kBar.width, 1);
    }
    c.strokeStyle = '#000';
    c.lineWidth = 1;
    c.strokeRect(x - 0.5, top - 0.5, 17, barHeight + 1);
    c.fillStyle = '#000';
    c.textAlign = 'left';
    c.textBaseline = 'top';
    c.fillText(t('explore.seconds'), x - 8, top - 18);
    c.textBaseline = 'middle';
    for (const tick of scale.ticks) {
      const y = top + barHeight - 1 - scale.fraction(tick) * (barHeight - 1);
      c.fillRect(x + kBar.width + 1, Math.round(y), 4, 1);
      c.fillText(axisText(tick), x + kBar.text, y);
    }
    const legend = (at, y, colour, text) => {
      c.fillStyle = rgb(colour);
      c.fillRect(at, y, 16, 12);
      c.strokeRect(at - 0.5, y - 0.5, 17, 13);
      c.fillStyle = '#000';
      c.textAlign = 'left';
      c.fillText(text, at + kBar.text, y + 6);
    };
    const legendX = below === null ? x : kMargin.left;
    const legendY = below === null ? top + barHeight + 12 : below;
    legend(legendX, legendY, kNoneColour, noneText());
    if (hasFailed()) legend(legendX, legendY + kLegendRow, failedColour, t('explore.run_failed'));
  }


  function draw() {
    if (!map) return;
    const width = picture.clientWidth;
    if (!width) return;  // not shown: drawn when it is
    const c = canvas.getContext('2d');
    c.font = kFont;
    // Room right of the map for the bar and its widest text, none of it cut; on a narrow screen
    // (a phone) the legend goes under the map, so that the map itself keeps the width.
    const widest = texts => Math.max(...texts.map(text => c.measureText(text).width));
    const barTexts = [...scale.ticks.map(axisText), t('explore.seconds')];
    const legendTexts = [noneText(), t('explore.run_failed')];
    const rightOf = texts => kBar.gap + kBar.text + widest(texts) + 4;
    let right = rightOf([...barTexts, ...legendTexts]);
    const legendBelow = width - kMargin.left - right < kNarrowSide;
    if (legendBelow) right = rightOf(barTexts);
    const side = Math.max(64, Math.min(width - kMargin.left - right, 512));
    const legendRows = legendBelow ? (hasFailed() ? 2 : 1) : 0;
    const height = kMargin.top + side + kMargin.bottom + legendRows * kLegendRow;
    picture.style.height = `${height}px`;
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.fillStyle = '#fff';
    c.fillRect(0, 0, width, height);
    box = {left: kMargin.left, top: kMargin.top, side};
    c.imageSmoothingEnabled = false;
    c.drawImage(cells, box.left, box.top, side, side);
    c.strokeStyle = '#000';
    c.lineWidth = 1;
    c.strokeRect(box.left - 0.5, box.top - 0.5, side + 1, side + 1);
    c.fillStyle = '#000';
    c.font = kFont;
    c.textBaseline = 'top';
    c.textAlign = 'left';
    c.fillText(titleOf(map), 4, 4);
    c.fillText(`${map.y.quantity} (${unitOf(map.y.quantity)})`, 4, kMargin.top - 18);
    for (let k = 0; k <= 2; ++k) {
      const f = k / 2;
      const px = box.left + f * side;
      c.textAlign = 'center';
      c.fillRect(Math.round(px) - (k === 2 ? 1 : 0), box.top + side + 1, 1, 5);
      c.fillText(axisText(map.x.from + (map.x.to - map.x.from) * f), px, box.top + side + 8);
      const py = box.top + side - f * side;
      c.textAlign = 'right';
      c.fillRect(box.left - 6, Math.round(py) - (k === 2 ? 0 : 1), 5, 1);
      c.textBaseline = 'middle';
      c.fillText(axisText(map.y.from + (map.y.to - map.y.from) * f), box.left - 9, py);
      c.textBaseline = 'top';
    }
    c.textAlign = 'center';
    c.fillText(`${map.x.quantity} (${unitOf(map.x.quantity)})`, box.left + side / 2,
        box.top + side + 26);
    drawBar(c, box.left + side + kBar.gap, side, legendBelow ? box.top + side + kMargin.bottom : null);
    if (chosen) {
      const size = side / map.x.cells;
      c.strokeStyle = '#e00';
      c.lineWidth = 2;
      const x = box.left + (chosen.i + 0.5) * size;
      const y = box.top + (map.y.cells - chosen.j - 0.5) * size;
      c.beginPath();
      c.arc(x, y, Math.max(5, size), 0, 2 * Math.PI);
      c.stroke();
    }
    picture.style.backgroundImage = `url(${canvas.toDataURL()})`;
  }

  // The cell under a point of the canvas, or null.
  function cellAt(event) {
    if (!map || !box) return null;
    const rect = picture.getBoundingClientRect();
    const u = (event.clientX - rect.left - box.left) / box.side;
    const v = (event.clientY - rect.top - box.top) / box.side;
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return null;
    const i = Math.floor(u * map.x.cells);
    const j = map.y.cells - 1 - Math.floor(v * map.y.cells);
    return {i, j, cell: map.cell(i, j)};
  }

  picture.addEventListener('pointermove', event => onHover(map, cellAt(event)));
  picture.addEventListener('pointerleave', () => onHover(map, null));
  picture.addEventListener('pointerdown', event => {
    const at = cellAt(event);
    onHover(map, at);
    if (!at) return;
    chosen = at;
    draw();
    onChoose(map, at);
  });
  // Its width alone sets its size: the height it sets itself makes no new drawing.
  let drawnWidth = 0;
  new ResizeObserver(() => {
    if (picture.clientWidth === drawnWidth) return;
    drawnWidth = picture.clientWidth;
    draw();
  }).observe(picture);

  return {
    show(newMap) {
      if (newMap !== map) {
        map = newMap;
        scale = scaleOf(map);
        paintCells();
        chosen = null;
      }
      draw();
    },
    forget() {
      chosen = null;
      draw();
    },
    redraw: draw,
  };
}
