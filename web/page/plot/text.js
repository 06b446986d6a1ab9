// The plot's words in the reader's language: the panel's markup (each fixed text marked with
// its message, filled by `fillWords` and again when the language changes), the labels on its
// canvas, and what its numbers say as the run stands: plain sentences first, the symbols and
// the method under "How it is measured".
import {number, t} from '../words.js';
import {
  decimalsFor, kExponentSettledRelative, kExponentSettledSeconds, kFitMinDoublings, kFitMinSeconds,
} from './reading.js';

export const kPanelMarkup = `
  <h2 id="measure-title" data-t="plot.title"></h2>
  <ul class="plot-findings" aria-live="polite">
    <li data-finding="doubling"></li>
    <li data-finding="parted" hidden></li>
    <li data-finding="exponent"></li>
  </ul>
  <p class="plot-axis plot-axis-gap"><span data-t="plot.axis_gap"></span></p>
  <div class="plot-area">
    <canvas class="plot-data" aria-hidden="true"></canvas>
    <canvas class="plot-over" role="img" data-t-label="plot.picture_label"></canvas>
  </div>
  <p class="plot-axis plot-axis-time"><span data-t="plot.axis_time"></span></p>
  <ul class="plot-legend">
    <li data-line="gap" hidden><span class="plot-swatch"></span><span data-t="plot.line_gap"></span></li>
    <li data-line="fit" hidden><span class="plot-swatch"></span><span data-t="plot.line_fit"></span></li>
    <li data-line="tenth" hidden><span class="plot-swatch"></span><span data-t="plot.line_tenth"></span></li>
    <li data-line="horizon" hidden><span class="plot-swatch"></span><span data-t="plot.line_horizon"></span></li>
    <li data-line="step" hidden><span class="plot-swatch"></span><span data-t="plot.line_step"></span></li>
  </ul>
  <p class="plot-clock" hidden></p>
  <p class="plot-halving" hidden></p>
  <details class="plot-about"><summary data-t="plot.how_measured"></summary>
    <ul class="plot-symbols">
      <li data-symbol="parting" hidden></li>
      <li data-symbol="horizon" hidden></li>
      <li data-symbol="exponent" hidden></li>
    </ul>
    <p data-t="plot.method_gap"></p>
    <p class="plot-method-doubling"></p>
    <p class="plot-method-enough"></p>
    <p data-t="plot.method_horizon"></p>
    <p data-t="plot.method_logarithm"></p>
    <p class="plot-method-exponent"></p>
    <p data-t="plot.method_rates_differ"></p>
  </details>
  <p><button type="button" class="link plot-trace" data-t="plot.trace"></button>
    <button type="button" class="link plot-csv" data-t="plot.csv"></button>
    <span class="plot-note"></span></p>`;

// The fixed texts of `root` in the reader's language.
export function fillWords(root) {
  for (const element of root.querySelectorAll('[data-t]')) element.textContent = t(element.dataset.t);
  for (const element of root.querySelectorAll('[data-t-label]')) {
    element.setAttribute('aria-label', t(element.dataset.tLabel));
  }
}

export const canvasLabels = {
  step: step => t('plot.step_mark', {step}),
};

export const toggleWords = () => ({label: t('bar.plot'), title: t('bar.plot_title')});

export const traceNote = (rows, kept) => rows >= kept ? t('plot.trace_kept', {count: kept}) : '';

const fixed = (value, decimals) => number(value, decimals);
const plain = value => number(value, value < 10 ? 1 : 0);

// What the plot says for `reading` ({count, parting, horizon, exponent, clockFactor}, from
// reading.js): the findings' texts (null: not shown), the sentences under the plot, the
// symbols and the lines the legend names.
export function describe(reading) {
  const {count, parting, horizon, exponent, clockFactor} = reading;
  const hasHorizon = Number.isFinite(horizon);
  const texts = {
    doubling: t('plot.begins'), parted: null, exponent: null, clock: null, halving: null,
    symbols: {parting: null, horizon: null, exponent: null},
    methodDoubling: t('plot.method_doubling_none'),
    methodEnough: t('plot.method_enough', {seconds: kFitMinSeconds, doublings: kFitMinDoublings}),
    methodExponent: t('plot.method_exponent',
                      {seconds: kExponentSettledSeconds, percent: kExponentSettledRelative * 100}),
    lines: {gap: count > 0, fit: count > 0 && parting !== null, tenth: count > 0,
            horizon: count > 0 && hasHorizon, step: reading.stepChanged},
  };
  if (count === 0) return texts;
  if (parting) {
    texts.doubling = t('plot.doubling', {seconds: plain(parting.doubling)});
    const decimals = decimalsFor(parting.uncertainty);
    texts.symbols.parting = t('plot.symbol_parting', {
      rate: fixed(parting.rate, decimals), uncertainty: fixed(parting.uncertainty, decimals),
      from: fixed(parting.from, 2), to: fixed(parting.to, 2), doubling: fixed(parting.doubling, 2)});
    texts.methodDoubling = t('plot.method_doubling', {from: fixed(parting.from, 2), to: fixed(parting.to, 2)});
  } else {
    texts.doubling = t(hasHorizon ? 'plot.doubling_none' : 'plot.doubling_measuring');
  }
  if (hasHorizon) {
    texts.parted = t('plot.parted_after', {seconds: plain(horizon)});
    texts.symbols.horizon = t('plot.symbol_horizon', {seconds: fixed(horizon, 2)});
    if (parting) texts.halving = t('plot.halving', {seconds: plain(parting.doubling)});
  }
  if (exponent) {
    const decimals = decimalsFor(exponent.uncertainty);
    texts.exponent = exponent.settled
        ? t('plot.exponent', {rate: fixed(exponent.rate, decimals), uncertainty: fixed(exponent.uncertainty, decimals)})
        : t('plot.exponent_settling', {rate: fixed(exponent.rate, Math.min(1, decimals))});
    // A few blocks' scatter says little: the uncertainty is given once the run is long.
    texts.symbols.exponent = reading.seconds >= kExponentSettledSeconds
        ? t('plot.symbol_exponent', {
          rate: fixed(exponent.rate, decimals), uncertainty: fixed(exponent.uncertainty, decimals),
          seconds: fixed(reading.seconds, 0)})
        : t('plot.symbol_exponent_settling',
            {rate: fixed(exponent.rate, Math.min(1, decimals)), seconds: fixed(reading.seconds, 0)});
  } else {
    texts.exponent = t('plot.exponent_measuring');
  }
  if (Number.isFinite(clockFactor) && clockFactor > 0) {
    texts.clock = t(clockFactor >= 1 ? 'plot.model_seconds' : 'plot.model_seconds_slower',
                    {factor: fixed(clockFactor, 1)});
  }
  return texts;
}
