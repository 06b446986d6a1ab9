// The map's colours as its PNG paints them (src/map/map_png.cpp, whose colours the build copies
// into generated/explore_maps.js): a logarithmic scale from the earliest time of the map, rounded
// down to 1, 2 or 5 times a power of ten, to the limit; white where the limit came first, red
// where the run failed.
import {failedColour, scaleColours} from './maps.js';

export const kNoneColour = [255, 255, 255];
export {failedColour};

export function scaleColour(fraction) {
  const at = Math.min(Math.max(fraction, 0), 1) * (scaleColours.length - 1);
  const low = Math.min(Math.floor(at), scaleColours.length - 2);
  const t = at - low;
  const a = scaleColours[low];
  const b = scaleColours[low + 1];
  // C's lround: halves away from zero (the channels are positive).
  return a.map((channel, k) => Math.floor(channel + (b[k] - channel) * t + 0.5));
}

// 1, 2 and 5 times the powers of ten from `low` to `high`.
export function scaleTicks(low, high) {
  const ticks = [];
  for (let decade = 10 ** Math.floor(Math.log10(low)); decade <= high; decade *= 10) {
    for (const m of [1, 2, 5]) {
      const tick = m * decade;
      if (tick >= low * (1 - 1e-9) && tick <= high * (1 + 1e-9)) ticks.push(tick);
    }
  }
  return ticks;
}

// The scale of a map: its low end, its high end (the limit) and the fraction of a time.
export function scaleOf(map) {
  let earliest = map.limit;
  for (const value of map.cells) {
    if (value >= 1 && value < 0x8000 && value < earliest) earliest = value;
  }
  const high = map.limit * map.step;
  let low = map.step;
  for (const tick of scaleTicks(map.step, earliest * map.step)) low = tick;
  low = Math.max(low, map.step);
  const span = Math.log(high / low);
  return {
    low, high, ticks: scaleTicks(low, high),
    fraction: seconds => span > 0 ? Math.log(Math.max(seconds, low) / low) / span : 1,
  };
}

// The colour of a cell: [r, g, b].
export function cellColour(map, scale, cell) {
  if (cell.kind === 'none') return kNoneColour;
  if (cell.kind === 'failed') return failedColour;
  return scaleColour(scale.fraction(cell.frames * map.step));
}
