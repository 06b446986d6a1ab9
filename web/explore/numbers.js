// Numbers written as the map writes them, so that the page's texts are the CSV's: a single as
// C's "%.9g" (reads back to the same single), a time as "%.15g", an axis value as "%.4g". Also
// the value a cell of an axis stands for, computed as the map computes it.

function stripZeros(text) {
  return text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text;
}

// C's "%.Ng" of a finite number: its exact value rounded to N digits, a tie to the even digit
// (JavaScript's own toPrecision takes a tie up: 5.306640625 is "5.30664063" there, C's
// "5.30664062").
export function formatG(value, digits) {
  if (value === 0) return Object.is(value, -0) ? '-0' : '0';
  const [mantissa, power] = Math.abs(value).toExponential(100).split('e');
  const all = mantissa.replace('.', '');
  let exponent = Number(power);
  let kept = all.slice(0, digits).split('').map(Number);
  const rest = all.slice(digits);
  const beyondHalf = /[1-9]/.test(rest.slice(1));
  if (rest[0] > '5' || (rest[0] === '5' && (beyondHalf || kept[digits - 1] % 2 === 1))) {
    let k = digits - 1;
    while (k >= 0 && kept[k] === 9) kept[k--] = 0;
    if (k < 0) {
      kept = [1, ...kept.slice(0, digits - 1)];
      ++exponent;
    } else {
      ++kept[k];
    }
  }
  const sign = value < 0 ? '-' : '';
  const text = kept.join('');
  if (exponent < -4 || exponent >= digits) {
    const magnitude = String(Math.abs(exponent)).padStart(2, '0');
    return sign + stripZeros(text[0] + '.' + text.slice(1)) + 'e' + (exponent < 0 ? '-' : '+') +
        magnitude;
  }
  if (exponent < 0) return sign + stripZeros('0.' + '0'.repeat(-exponent - 1) + text);
  return sign + stripZeros(text.slice(0, exponent + 1) + '.' + text.slice(exponent + 1));
}

export const singleText = value => formatG(value, 9);
export const secondsText = (frames, step) => formatG(frames * step, 15);
export const axisText = value => formatG(Math.abs(value) < 1e-12 ? 0 : value, 4);

// Cell `index` of an axis stands for the single nearest to the middle of its stretch.
export function axisValue(axis, index) {
  const middle = (index + 0.5) / axis.cells;
  return Math.fround(axis.from + (axis.to - axis.from) * middle);
}
