// The site's maps, made by ondrevi2-map when the site was built (generated/explore_maps.js):
// their settings as the CSV writes them, and each cell's outcome.
import {maps as packed, scaleColours, failedColour} from 'generated/explore_maps.js';
import {axisValue, secondsText, singleText} from './numbers.js';

export {scaleColours, failedColour};

const kFailed = 0x8000;

function parseAxis(text) {
  const [quantity, from, to, cells] = text.split(':');
  return {quantity, from: Number(from), to: Number(to), cells: Number(cells)};
}

function decode(base64) {
  const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
  const cells = new Uint16Array(bytes.length / 2);
  for (let i = 0; i < cells.length; ++i) cells[i] = bytes[2 * i] | bytes[2 * i + 1] << 8;
  return cells;
}

// A cell's outcome: {kind: 'event' | 'failed' | 'none', frames}.
function outcomeOf(value) {
  if (value === 0) return {kind: 'none', frames: 0};
  if (value & kFailed) return {kind: 'failed', frames: value & ~kFailed};
  return {kind: 'event', frames: value};
}

function makeMap({id, settings, cells}) {
  const x = parseAxis(settings.x);
  const y = parseAxis(settings.y);
  const step = Number(settings.step);
  const limit = Math.floor(Number(settings.seconds) / step + 1e-9);
  let values = null;
  const map = {
    id, settings, x, y, step, limit,
    get cells() {
      values = values || decode(cells);
      return values;
    },
    // The cell at column i (x) and row j (y, from the axis's first cell).
    cell(i, j) {
      const outcome = outcomeOf(map.cells[j * x.cells + i]);
      return {
        ...outcome,
        seconds: outcome.kind === 'none' ? '' : secondsText(outcome.frames, step),
        x: singleText(axisValue(x, i)),
        y: singleText(axisValue(y, j)),
      };
    },
    // The settings of a start of cell (i, j), by the map's option names, as the CSV writes them.
    startOf(i, j) {
      const start = {};
      for (const name of ['until', 'angle1', 'angle2', 'omega', 'domega', 'ratio', 'mass', 'step']) {
        start[name] = settings[name];
      }
      const cell = map.cell(i, j);
      start[x.quantity] = cell.x;
      start[y.quantity] = cell.y;
      return start;
    },
  };
  return map;
}

export const maps = packed.map(makeMap);
