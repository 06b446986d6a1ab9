// Numbers written as the map writes them, so that the page's texts are the CSV's: a single as
// C's "%.9g" (reads back to the same single), a time as "%.15g", an axis value as "%.4g". Also
// the value a cell of an axis stands for, computed as the map computes it.

// C's "%.Ng" of a finite number.
export function formatG(value, digits) {
  if (value === 0) return Object.is(value, -0) ? '-0' : '0';
  const exponent = Number(value.toExponential(digits - 1).split('e')[1]);
  let text;
  if (exponent < -4 || exponent >= digits) {
    const [mantissa, power] = value.toExponential(digits - 1).split('e');
    const sign = power.startsWith('-') ? '-' : '+';
    const magnitude = power.replace(/^[+-]/, '').padStart(2, '0');
    text = stripZeros(mantissa) + 'e' + sign + magnitude;
  } else {
    text = stripZeros(value.toFixed(Math.max(0, digits - 1 - exponent)));
  }
  return text;
}

function stripZeros(text) {
  return text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text;
}

export const singleText = value => formatG(value, 9);
export const secondsText = (frames, step) => formatG(frames * step, 15);
export const axisText = value => formatG(Math.abs(value) < 1e-12 ? 0 : value, 4);

// Cell `index` of an axis stands for the single nearest to the middle of its stretch.
export function axisValue(axis, index) {
  const middle = (index + 0.5) / axis.cells;
  return Math.fround(axis.from + (axis.to - axis.from) * middle);
}
