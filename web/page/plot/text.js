// The plot's words: the panel's markup, the labels on its canvas, and what its numbers mean
// as the run stands.
import {ViewSlot} from '../program.js';

export const kPanelMarkup = `
  <h2 id="measure-title">How fast they part</h2>
  <div class="plot-area">
    <canvas class="plot-data" aria-hidden="true"></canvas>
    <canvas class="plot-over" role="img" aria-label="The separation of the two pendulums against time, on a logarithmic scale"></canvas>
  </div>
  <dl class="plot-numbers">
    <dt>growth rate &lambda;</dt><dd data-number="lyapunov">&ndash;</dd>
    <dt>fitted from</dt><dd data-number="fit">&ndash;</dd>
    <dt>horizon</dt><dd data-number="horizon">&ndash;</dd>
  </dl>
  <p class="plot-meaning"></p>
  <details class="plot-about"><summary>How it is measured</summary>
    <p>The separation is the chart's: 0 when the pendulums coincide, 1 at the largest distance
      they can have. The line is fitted by least squares to its logarithm over the exponential
      phase, from where it is twice its first, linear growth to the horizon, where it first
      passes 0.1.</p></details>
  <p><button type="button" class="link plot-trace">download trace (CSV)</button>
    <span class="plot-note"></span></p>`;

export const canvasLabels = {
  horizon: 'horizon',
  step: step => `step ${step}`,
  seconds: t => `${t} s`,
};

export const toggleWords = {label: 'plot', title: 'Show or hide how fast the pendulums part'};

export const traceNote = (rows, kept) => rows >= kept
    ? `(the first ${kept} frames: the page keeps no more)` : '';

// The numbers' texts and what they mean ({lyapunov, fit, horizon, meaning}) for the view `v`
// with `count` points of this start.
const seconds = t => `${t.toFixed(2)} s`;
export function describe(v, count) {
  const slope = v[ViewSlot.lyapunov], uncertainty = v[ViewSlot.uncertainty], horizon = v[ViewSlot.horizon];
  const texts = {lyapunov: '\u2013', fit: '\u2013', horizon: '\u2013', meaning: ''};
  if (count === 0) {
    texts.meaning = 'The plot begins with the animation.';
  } else if (Number.isFinite(slope)) {
    texts.lyapunov = `${slope.toFixed(2)}` +
        (Number.isFinite(uncertainty) ? ` \u00b1 ${uncertainty.toFixed(2)}` : '') + ' /s';
    texts.fit = `${seconds(v[ViewSlot.fitFrom])} to ${seconds(v[ViewSlot.fitTo])}`;
    texts.meaning = slope > 0
        ? `The slope \u03bb is how fast the pendulums part: their separation grows about ` +
          `${Math.exp(slope).toFixed(2)} times (e^\u03bb) each second, doubling every ` +
          `${(Math.LN2 / slope).toFixed(2)} s, a tiny difference at the start becoming a large one.`
        : 'Over the fit so far the separation has not grown: the pendulums still move almost together.';
    if (!Number.isFinite(horizon)) texts.meaning += ' The fit goes on until the separation passes 0.1.';
  } else if (Number.isFinite(horizon)) {
    texts.meaning = 'The separation reached the horizon without outgrowing its first, linear ' +
        'growth: there is no exponential phase to fit.';
  } else {
    texts.meaning = 'The separation still grows about in a straight line from 0; the fit ' +
        'begins where it grows faster.';
  }
  if (Number.isFinite(horizon)) {
    texts.horizon = seconds(horizon);
    texts.meaning += ` At ${seconds(horizon)} they are a tenth of the largest distance apart: ` +
        'from then on the one no longer predicts the other.';
  }
  return texts;
}
