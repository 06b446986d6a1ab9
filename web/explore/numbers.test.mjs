// The page's numbers against the map's CSV: every value and time of a small map's cells, as the
// page writes them from the cell's index and frame, is the CSV's text. Run by the browser tests
// with a CSV of the desktop map (EXPLORE_CSV), and on its own with cases of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import test from 'node:test';
import {axisText, axisValue, formatG, secondsText, singleText} from './numbers.js';

test('formats as C does', () => {
  const cases = [[0.00999999977648258, 9, '0.00999999978'], [7, 9, '7'], [-3.1354568004608154, 9,
    '-3.1354568'], [1e-5, 9, '1e-05'], [123456789012, 9, '1.23456789e+11'], [6.66, 15, '6.66'],
    [0.1 * 3, 15, '0.3'], [3.14159265358979, 4, '3.142'], [-0, 4, '-0'], [20, 4, '20'],
    [0.0001, 4, '0.0001'], [0.00001234, 4, '1.234e-05'],
    // Ties to the even digit, as C rounds the exact value: not JavaScript's tie upwards.
    [5.306640625, 9, '5.30664062'], [5.306640675, 9, '5.30664067'], [0.125, 2, '0.12'],
    [0.375, 2, '0.38'], [9.995, 3, '9.99'], [99999.5, 5, '1e+05'], [2.5, 1, '2'],
    [-1.5, 1, '-2']];
  for (const [value, digits, text] of cases) assert.equal(formatG(value, digits), text);
  assert.equal(axisText(1e-15), '0');
});

test('the cells of a CSV', {skip: !process.env.EXPLORE_CSV}, () => {
  const lines = fs.readFileSync(process.env.EXPLORE_CSV, 'ascii').trimEnd().split('\n').slice(1);
  const rows = lines.map(line => line.split(',')).filter(r => r[0] !== '');
  const settings = Object.fromEntries(lines.map(line => line.split(',')).filter(r => r[4])
      .map(r => [r[4], r[5]]));
  const axis = text => {
    const [, from, to, cells] = text.split(':');
    return {from: Number(from), to: Number(to), cells: Number(cells)};
  };
  const x = axis(settings.x);
  const y = axis(settings.y);
  const step = Number(settings.step);
  rows.forEach(([xText, yText, seconds], k) => {
    assert.equal(singleText(axisValue(x, k % x.cells)), xText);
    assert.equal(singleText(axisValue(y, Math.floor(k / x.cells))), yText);
    if (seconds) assert.equal(secondsText(Math.round(Number(seconds) / step), step), seconds);
  });
});
