'use strict';
// How fast the two pendulums part, beside the picture: the separation after every frame on a
// logarithmic scale against the pendulums' time, the least-squares line over its exponential
// phase, whose slope is the finite-time Lyapunov exponent, and the predictability horizon. The
// program's module computes every number (measure/page_feed.h, the same code as
// ondrevi2-headless --report) and leaves them in its memory; this reads them at the browser's
// animation frames, at most four times a second and only after a frame of the program has told
// it there is something new, so a paused program costs nothing, and draws nothing while the
// plot is not shown. It never touches the program's canvas or keys. The panel also saves the
// run's trace as CSV, the bytes ondrevi2-headless --trace writes for the same run.
(() => {
  const panel = document.getElementById('measure');
  if (!panel) return;

  // The view's header slots (measure::ViewSlot) and point marks (measure::PointMark).
  const slot = {pointsWritten: 0, ringSize: 1, lyapunov: 2, uncertainty: 3, intercept: 4,
                fitFrom: 5, fitTo: 6, horizon: 7, step: 9, threshold: 11, traceRows: 12,
                traceRowsKept: 13};
  const kViewHeader = 16;
  const kStart = 1, kStepChange = 2;
  const kTraceChunk = 8192;

  panel.innerHTML = `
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
  const area = panel.querySelector('.plot-area');
  const dataCanvas = panel.querySelector('.plot-data');
  const overCanvas = panel.querySelector('.plot-over');
  const numbers = {};
  for (const element of panel.querySelectorAll('[data-number]')) numbers[element.dataset.number] = element;
  const meaning = panel.querySelector('.plot-meaning');
  // Opened with the mouse it keeps no focus: the keys belong to the program.
  const summary = panel.querySelector('summary');
  summary.addEventListener('click', event => { if (event.detail > 0) summary.blur(); });
  const note = panel.querySelector('.plot-note');

  // The current start's points, in the pendulums' time.
  let times = new Float64Array(4096);
  let separations = new Float32Array(4096);
  let count = 0;
  let stepMarks = [];
  let read = 0;       // points of the view taken so far
  let drawn = 0;      // points on the data canvas
  let xMax = 10;      // seconds across the plot
  let decades = 6;    // powers of ten down from 1
  let shownFit = '';
  let shownText = '';
  let scheduled = false;

  const module = () => window.Module && Module._ondrevi2_measure_view ? Module : null;
  let view = null;
  function viewNow() {
    const m = module();
    if (!m || !m.HEAPF64) return null;
    // Growing memory replaces the buffer: the view follows it.
    if (!view || view.buffer !== m.HEAPF64.buffer) {
      const ringSize = new Float64Array(m.HEAPF64.buffer, m._ondrevi2_measure_view(), kViewHeader)[slot.ringSize];
      view = new Float64Array(m.HEAPF64.buffer, m._ondrevi2_measure_view(), kViewHeader + 3 * ringSize);
    }
    return view;
  }

  function restart() {
    count = 0;
    drawn = 0;
    stepMarks = [];
    xMax = 10;
    decades = 6;
    shownFit = '';
    fullRedrawDue = true;
  }
  function append(t, s) {
    if (count === times.length) {
      const longerTimes = new Float64Array(count * 2);
      longerTimes.set(times);
      times = longerTimes;
      const longerSeparations = new Float32Array(count * 2);
      longerSeparations.set(separations);
      separations = longerSeparations;
    }
    times[count] = t;
    separations[count] = s;
    count += 1;
    while (t > xMax) {
      xMax = nextScale(xMax);
      fullRedrawDue = true;
    }
    while (s > 0 && Math.log10(s) < -decades) {
      decades += 1;
      fullRedrawDue = true;
    }
  }
  // 10, 20, 50, 100, ... seconds.
  function nextScale(x) {
    const power = Math.pow(10, Math.floor(Math.log10(x) + 1e-9));
    const mantissa = Math.round(x / power);
    return (mantissa === 1 ? 2 : mantissa === 2 ? 5 : 10) * power;
  }

  // Takes the points the program wrote since the last look.
  function take() {
    const v = viewNow();
    if (!v) return false;
    const written = v[slot.pointsWritten];
    const ringSize = v[slot.ringSize];
    if (written - read > ringSize) read = written - ringSize;  // a gap: not looked at for long
    for (; read < written; read++) {
      const at = kViewHeader + 3 * (read % ringSize);
      if (v[at + 2] === kStart) restart();
      if (v[at + 2] === kStepChange) stepMarks.push({t: v[at], step: v[slot.step]});
      append(v[at], v[at + 1]);
    }
    return true;
  }

  // Plot geometry in device pixels.
  let fullRedrawDue = true;
  let box = null;
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(area.clientWidth * ratio));
    const height = Math.max(1, Math.round(area.clientHeight * ratio));
    for (const canvas of [dataCanvas, overCanvas]) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
    }
    // Room at the right for half the last time's label ("10 s"), centred on its tick.
    const context = dataCanvas.getContext('2d', {alpha: false});
    context.font = `${11 * ratio}px system-ui, sans-serif`;
    const lastLabel = context.measureText(`${formatted(xMax)} s`).width;
    const left = Math.round(52 * ratio), bottom = Math.round(26 * ratio);
    const top = Math.round(10 * ratio), right = Math.round(Math.max(12 * ratio, lastLabel / 2 + 3 * ratio));
    box = {ratio, left, top, width: Math.max(1, width - left - right),
           height: Math.max(1, height - top - bottom)};
  }
  const xOf = t => box.left + t / xMax * box.width;
  const yOf = s => box.top + (-Math.log10(s)) / decades * box.height;
  const yOfLog = ln => box.top + (-ln / Math.LN10) / decades * box.height;

  function decadeLabel(power) {
    if (power >= -3) return String(Math.pow(10, power).toFixed(Math.max(0, -power)));
    const superscripts = {'-': '\u207b', 0: '\u2070', 1: '\u00b9', 2: '\u00b2', 3: '\u00b3', 4: '\u2074',
                          5: '\u2075', 6: '\u2076', 7: '\u2077', 8: '\u2078', 9: '\u2079'};
    return '10' + String(power).split('').map(c => superscripts[c]).join('');
  }

  function drawAxes(context) {
    const r = box.ratio;
    context.fillStyle = '#000';
    context.fillRect(0, 0, dataCanvas.width, dataCanvas.height);
    context.font = `${11 * r}px system-ui, sans-serif`;
    context.fillStyle = '#aaa';
    context.strokeStyle = '#333';
    context.lineWidth = r;
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    for (let power = 0; power >= -decades; power--) {
      const y = Math.round(box.top + (-power) / decades * box.height) + 0.5;
      context.beginPath();
      context.moveTo(box.left, y);
      context.lineTo(box.left + box.width, y);
      context.stroke();
      context.fillText(decadeLabel(power), box.left - 4 * r, y);
    }
    const tick = xMax / 5;
    context.textAlign = 'center';
    context.textBaseline = 'top';
    for (let t = 0; t <= xMax + 1e-9; t += tick) {
      const x = Math.round(xOf(t)) + 0.5;
      context.beginPath();
      context.moveTo(x, box.top);
      context.lineTo(x, box.top + box.height);
      context.stroke();
      context.fillText(t === xMax ? `${formatted(t)} s` : formatted(t), x, box.top + box.height + 4 * r);
    }
    // The horizon's separation.
    const v = viewNow();
    const threshold = v ? v[slot.threshold] : 0.1;
    context.strokeStyle = '#a55';
    context.setLineDash([4 * r, 4 * r]);
    const y = Math.round(yOf(threshold)) + 0.5;
    context.beginPath();
    context.moveTo(box.left, y);
    context.lineTo(box.left + box.width, y);
    context.stroke();
    context.setLineDash([]);
  }
  const formatted = t => Number(t.toPrecision(6)).toString();

  function drawStepMark(context, mark) {
    const r = box.ratio;
    const x = Math.round(xOf(mark.t)) + 0.5;
    context.strokeStyle = '#fff';
    context.setLineDash([2 * r, 3 * r]);
    context.beginPath();
    context.moveTo(x, box.top);
    context.lineTo(x, box.top + box.height);
    context.stroke();
    context.setLineDash([]);
    context.fillStyle = '#fff';
    context.textAlign = 'left';
    context.textBaseline = 'top';
    context.fillText(`step ${formatted(mark.step)}`, x + 3 * r, box.top + 2 * r);
  }

  // The separation's line from point `from` on; a separation of 0 has no logarithm and leaves
  // a gap.
  function drawPoints(context, from) {
    context.strokeStyle = '#5ff';
    context.lineWidth = box.ratio;
    context.beginPath();
    let open = false;
    for (let i = Math.max(0, from - 1); i < count; i++) {
      if (!(separations[i] > 0)) {
        open = false;
        continue;
      }
      const x = xOf(times[i]), y = yOf(separations[i]);
      if (open) {
        context.lineTo(x, y);
      } else {
        context.moveTo(x, y);
        open = true;
      }
    }
    context.stroke();
  }

  function drawData() {
    const context = dataCanvas.getContext('2d', {alpha: false});
    if (fullRedrawDue) {
      drawAxes(context);
      drawn = 0;
      for (const mark of stepMarks) drawStepMark(context, mark);
      fullRedrawDue = false;
    } else {
      for (const mark of stepMarks) if (mark.t > (drawn > 0 ? times[drawn - 1] : -1)) drawStepMark(context, mark);
    }
    if (count > drawn) drawPoints(context, drawn);
    drawn = count;
  }

  // The fitted line and the horizon, redrawn only when they change.
  function drawFit(v, redraw) {
    const key = [v[slot.lyapunov], v[slot.intercept], v[slot.fitFrom], v[slot.fitTo],
                 v[slot.horizon], count > 0].join();
    if (key === shownFit && !redraw) return;
    shownFit = key;
    const context = overCanvas.getContext('2d');
    const r = box.ratio;
    context.clearRect(0, 0, overCanvas.width, overCanvas.height);
    if (count === 0) return;
    context.save();
    context.beginPath();
    context.rect(box.left, box.top, box.width, box.height);
    context.clip();
    const slope = v[slot.lyapunov], intercept = v[slot.intercept];
    if (Number.isFinite(slope)) {
      context.strokeStyle = '#ff5';
      context.lineWidth = 2 * r;
      context.beginPath();
      context.moveTo(xOf(v[slot.fitFrom]), yOfLog(intercept + slope * v[slot.fitFrom]));
      context.lineTo(xOf(v[slot.fitTo]), yOfLog(intercept + slope * v[slot.fitTo]));
      context.stroke();
    }
    const horizon = v[slot.horizon];
    if (Number.isFinite(horizon)) {
      const x = Math.round(xOf(horizon)) + 0.5;
      context.strokeStyle = '#f5f';
      context.lineWidth = r;
      context.beginPath();
      context.moveTo(x, box.top);
      context.lineTo(x, box.top + box.height);
      context.stroke();
      context.fillStyle = '#f5f';
      context.font = `${11 * r}px system-ui, sans-serif`;
      context.textAlign = 'left';
      context.textBaseline = 'bottom';
      context.fillText('horizon', x + 3 * r, box.top + box.height - 2 * r);
    }
    context.restore();
  }

  const seconds = t => `${t.toFixed(2)} s`;
  function describe(v) {
    const slope = v[slot.lyapunov], uncertainty = v[slot.uncertainty], horizon = v[slot.horizon];
    const texts = {lyapunov: '\u2013', fit: '\u2013', horizon: '\u2013', meaning: ''};
    if (count === 0) {
      texts.meaning = 'The plot begins with the animation.';
    } else if (Number.isFinite(slope)) {
      texts.lyapunov = `${slope.toFixed(2)}` +
          (Number.isFinite(uncertainty) ? ` \u00b1 ${uncertainty.toFixed(2)}` : '') + ' /s';
      texts.fit = `${seconds(v[slot.fitFrom])} to ${seconds(v[slot.fitTo])}`;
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
    const key = JSON.stringify(texts);
    if (key === shownText) return;
    shownText = key;
    numbers.lyapunov.textContent = texts.lyapunov;
    numbers.fit.textContent = texts.fit;
    numbers.horizon.textContent = texts.horizon;
    meaning.textContent = texts.meaning;
  }

  function update(now) {
    scheduled = false;
    lastUpdate = now;
    if (!take()) return;
    // Hidden (by "plot", a panel in the caption's place, a page in another's frame, or the
    // picture alone full screen): the points are kept, the drawing waits until it shows.
    const fullScreen = document.fullscreenElement;
    if (area.getClientRects().length === 0 || (fullScreen && !fullScreen.contains(panel))) {
      fullRedrawDue = true;
      return;
    }
    const redraw = fullRedrawDue || !box;
    if (redraw) layout();
    drawData();
    const v = viewNow();
    drawFit(v, redraw);
    describe(v);
  }
  // At most four redraws a second, as often as the screen's text is read: the line still grows
  // as the run goes, and what the plot costs the page follows how often its canvas changes, not
  // what it draws (docs/performance.md).
  const kRedrawInterval = 250;
  let lastUpdate = -Infinity;
  function schedule() {
    if (scheduled) return;
    scheduled = true;
    const wait = lastUpdate + kRedrawInterval - performance.now();
    if (wait > 0) {
      setTimeout(() => requestAnimationFrame(update), wait);
    } else {
      requestAnimationFrame(update);
    }
  }
  // Called by the module after each frame's drawing (app/web_measure.cpp).
  window.Module = window.Module || {};
  Module.ondrevi2Measured = schedule;
  if (typeof ResizeObserver !== 'undefined') {
    // Also when it shows again after it was not displayed.
    new ResizeObserver(() => {
      fullRedrawDue = true;
      box = null;
      schedule();
    }).observe(area);
  }

  // Back from full screen its size may be the same: it shows what it missed meanwhile.
  document.addEventListener('fullscreenchange', schedule);

  // The trace as the run stands, in pieces, so that a long run needs no copy of it all at once.
  const traceButton = panel.querySelector('.plot-trace');
  traceButton.addEventListener('click', event => {
    if (event.detail > 0) traceButton.blur();
    const m = module();
    const v = viewNow();
    if (!m || !v) return;
    const rows = v[slot.traceRows];
    const parts = [];
    for (let from = 0; from === 0 || from < rows; from += kTraceChunk) {
      const text = m._ondrevi2_trace_text(from, kTraceChunk);
      parts.push(m.HEAPU8.slice(text, text + m._ondrevi2_trace_text_length()));
    }
    note.textContent = rows >= v[slot.traceRowsKept]
        ? `(the first ${v[slot.traceRowsKept]} frames: the page keeps no more)` : '';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(parts, {type: 'text/csv'}));
    link.download = 'ondrevi2-trace.csv';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  // Shown or not, from the page's bar, and so again at the next visit in this browser; hidden,
  // it still takes the points, so that it is whole when shown again.
  const kHidden = 'ondrevi2.plot-hidden';
  const bar = document.getElementById('bar');
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.id = 'toggle-plot';
  toggle.textContent = 'plot';
  toggle.title = 'Show or hide how fast the pendulums part';
  toggle.setAttribute('aria-controls', 'measure');
  function show(shown, remember) {
    panel.hidden = !shown;
    document.body.classList.toggle('plot-shown', shown);
    toggle.setAttribute('aria-pressed', String(shown));
    shownText = '';
    schedule();
    if (!remember) return;
    try {
      if (shown) localStorage.removeItem(kHidden); else localStorage.setItem(kHidden, '1');
    } catch (error) {
      // Not kept: for this visit only.
    }
  }
  let hiddenBefore = false;
  try {
    hiddenBefore = localStorage.getItem(kHidden) === '1';
  } catch (error) {
    // Storage refused: the plot shows.
  }
  show(!hiddenBefore, false);
  toggle.addEventListener('click', event => {
    // Clicked with the mouse it keeps no focus: the keys belong to the program.
    if (event.detail > 0) toggle.blur();
    show(panel.hidden, true);
  });
  // Beside the other switch of what the page shows.
  const keysToggle = document.getElementById('toggle-keys');
  if (keysToggle) keysToggle.after(toggle); else bar.appendChild(toggle);
})();
