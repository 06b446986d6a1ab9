// The plot's points as CSV, the same in every language: each frame's model time and gap, the
// gap's logarithm and the fitted line where the plot draws it. The gap is a float of the
// program's, written with the 9 digits that give it back exactly; a gap of 0 has no logarithm
// and leaves that cell empty, as does the line outside its fit or while none is shown.
export const kPlotCsvHeader =
    'model_time_s,separation_fraction_of_largest,log10_separation,fitted_log10_separation\n';

const written = value => String(Number(value.toPrecision(9)));

// `points` {times, separations, count}; `fit` {rate, intercept, from, to} (per second, the
// natural logarithm at time 0, seconds) or null.
export function plotCsv(points, fit) {
  const rows = [kPlotCsvHeader];
  for (let i = 0; i < points.count; i++) {
    const t = points.times[i], s = points.separations[i];
    const log = s > 0 ? written(Math.log10(s)) : '';
    const line = fit && t >= fit.from && t <= fit.to
        ? written((fit.intercept + fit.rate * t) / Math.LN10) : '';
    rows.push(`${written(t)},${written(s)},${log},${line}\n`);
  }
  return rows.join('');
}
