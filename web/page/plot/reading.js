// When the plot's numbers mean something, and how finely they are told: the pair's parting
// rate only once its fit spans enough of the growth to outweigh the pendulums' swings, the
// pendulum's exponent as settling until the run is long and its uncertainty small, digits no
// finer than the uncertainty. Pure: it reads a plain object of the measure view's numbers
// (NaN where there is none yet), so that it can be tested without a page.

// Over a shorter fit the gap's swings with the pendulums, not its growth, decide the slope: on
// the default start the slope still runs from 2.7 down to -0.6 /s in the first 3 s of the fit.
export const kFitMinSeconds = 3;
export const kFitMinDoublings = 2;
// The exponent's block averages need many blocks before their scatter says much.
export const kExponentSettledSeconds = 100;
export const kExponentSettledRelative = 0.1;

// {rate, uncertainty, from, to, doubling} of the fit (per second, seconds), or null while
// there is none worth showing.
export function partingRate(m) {
  const span = m.fitTo - m.fitFrom;
  if (!(m.rate > 0) || !(span >= kFitMinSeconds)) return null;
  const doubling = Math.LN2 / m.rate;
  if (!(span >= kFitMinDoublings * doubling)) return null;
  return {rate: m.rate, uncertainty: m.rateUncertainty, from: m.fitFrom, to: m.fitTo, doubling};
}

// {rate, uncertainty, settled} of the exponent, or null before it has one. `m.seconds` is the
// model time since the start.
export function exponentReading(m) {
  if (!Number.isFinite(m.exponent) || !Number.isFinite(m.exponentUncertainty)) return null;
  const settled = m.seconds >= kExponentSettledSeconds &&
      m.exponentUncertainty <= kExponentSettledRelative * Math.abs(m.exponent);
  return {rate: m.exponent, uncertainty: m.exponentUncertainty, settled};
}

// Decimals that give `uncertainty` one significant digit (0 to 4).
export function decimalsFor(uncertainty) {
  if (!(uncertainty > 0) || !Number.isFinite(uncertainty)) return 2;
  return Math.min(4, Math.max(0, -Math.floor(Math.log10(uncertainty))));
}

// Model seconds in each real second at full speed: a frame is one step, one frame a refresh.
export function modelSecondsPerSecond(step, refreshRate) {
  return step * refreshRate;
}
