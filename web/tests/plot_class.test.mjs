// The plot beside the picture, for a class: when it gives a rate and how finely (the rules of
// web/page/plot/reading.js, by table), the plot's CSV, and the page in headless chromium: with
// less motion nothing about a horizon before the pendulums start; on the default run "measuring…"
// until the fit means something, never a rate over a fit too short, the plain numbers equal to
// the desktop --report's, axis titles and every drawn line named, labels of at least 14 px, the
// model's clock, the exponent still settling, the plot's CSV against the desktop run, and the
// words in another language.
//
//   node --test web/tests/plot_class.test.mjs    (the site and the desktop program as driver.js finds them)
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import {kPlotCsvHeader, plotCsv} from '../page/plot/plot_csv.js';
import {
  decimalsFor, exponentReading, kExponentSettledSeconds, kFitMinSeconds, modelSecondsPerSecond,
  partingRate,
} from '../page/plot/reading.js';
import driver from './driver.js';
import staticServer from './static_server.js';

const {site: siteDir, headless: nativeHeadless, out: outDir} = driver.config;
const kVideoDat = ' 3             2.7 \r\n';  // VGA, the calibration's start value: Enter, Enter
const kDoubles = 'The gap doubles about every ';
const kMeasuring = 'How often the gap doubles: measuring…';

const fit = (rate, fitFrom, fitTo) => ({rate, rateUncertainty: 0.01, fitFrom, fitTo});

describe('when the plot gives the pair\'s rate', () => {
  // [what, measured, shown]
  const cases = [
    ['no fit yet', fit(NaN, NaN, NaN), false],
    ['a steep slope over half a second of swing', fit(1.46, 1.42, 2.0), false],
    ['a falling slope over a long window', fit(-0.59, 1.42, 4.62), false],
    ['a flat fit', fit(0, 1.42, 9), false],
    ['long enough, but under two doublings', fit(0.392, 1.42, 4.48), false],
    ['two doublings, but under the shortest window', fit(2, 1, 1 + kFitMinSeconds - 0.02), false],
    ['two doublings over the shortest window', fit(0.47, 1.42, 1.42 + 2 * Math.LN2 / 0.47 + 0.1), true],
    ['the default start at its horizon', fit(0.4718418304095139, 1.42, 5.5), true],
  ];
  for (const [what, measured, shown] of cases) {
    test(what, () => {
      const reading = partingRate(measured);
      assert.equal(reading !== null, shown);
      if (shown) assert.equal(reading.doubling, Math.LN2 / measured.rate);
    });
  }
});

describe('how the pendulum\'s exponent is told', () => {
  const settled = kExponentSettledSeconds;
  // [what, {exponent, exponentUncertainty, seconds}, reading]
  const cases = [
    ['none before two blocks', {exponent: NaN, exponentUncertainty: NaN, seconds: 15}, null],
    ['two blocks that agree by luck: still settling', {exponent: 1.10, exponentUncertainty: 0.026, seconds: 30}, false],
    ['long, but its uncertainty a seventh of it', {exponent: 1.05, exponentUncertainty: 0.15, seconds: 600}, false],
    ['long and within a tenth', {exponent: 1.075, exponentUncertainty: 0.083, seconds: 120}, true],
    ['just at the time', {exponent: 1.07, exponentUncertainty: 0.02, seconds: settled}, true],
    ['just before it', {exponent: 1.07, exponentUncertainty: 0.02, seconds: settled - 0.02}, false],
  ];
  for (const [what, measured, isSettled] of cases) {
    test(what, () => {
      const reading = exponentReading(measured);
      if (isSettled === null) {
        assert.equal(reading, null);
      } else {
        assert.equal(reading.settled, isSettled);
        assert.equal(reading.rate, measured.exponent);
      }
    });
  }
  test('digits no finer than the uncertainty', () => {
    for (const [uncertainty, decimals] of [[0.083, 2], [0.023, 2], [0.15, 1], [0.0049, 3], [2.5, 0], [0, 2], [NaN, 2]]) {
      assert.equal(decimalsFor(uncertainty), decimals, `uncertainty ${uncertainty}`);
    }
  });
  test('model seconds a real second at full speed: a step a refresh', () => {
    assert.ok(Math.abs(modelSecondsPerSecond(Math.fround(0.02), 60) - 1.2) < 1e-6);
    assert.ok(Math.abs(modelSecondsPerSecond(Math.fround(0.01), 60) - 0.6) < 1e-6);
  });
});

describe('the plot\'s CSV', () => {
  const points = {times: [0.02, 0.04, 0.06, 0.08], separations: [Math.fround(1.25e-7), 0, Math.fround(0.1), Math.fround(0.2)], count: 3};
  const lines = plotCsv(points, {rate: 0.5, intercept: Math.log(1e-6), from: 0.04, to: 0.06}).split('\n');
  test('header with units, one row a point, none beyond the count', () => {
    assert.equal(lines[0] + '\n', kPlotCsvHeader);
    assert.match(lines[0], /_s,/);
    assert.equal(lines.length, 5);
    assert.equal(lines[4], '');
  });
  test('the gap as the float it is, its logarithm, the line only inside its fit', () => {
    assert.equal(lines[1], '0.02,1.25e-7,-6.90308999,');
    assert.equal(lines[2], '0.04,0,,' + String(Number(((Math.log(1e-6) + 0.5 * 0.04) / Math.LN10).toPrecision(9))));
    assert.equal(lines[3].split(',')[1], '0.100000001');
    assert.equal(Number(lines[3].split(',')[1]), Number(Math.fround(0.1).toPrecision(9)));
  });
  test('no line while no rate is shown', () => {
    assert.ok(plotCsv(points, null).split('\n').slice(1, 4).every(row => row.endsWith(',')));
  });
});

describe('the plot on the page', () => {
  let server, browser, url;
  before(async () => {
    fs.mkdirSync(outDir, {recursive: true});
    server = await staticServer.serve(siteDir);
    url = `http://127.0.0.1:${server.address().port}/`;
    browser = await puppeteer.launch(staticServer.chromiumOptions());
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });

  // A page of its own (no video.dat yet) at `viewport`, past the display's questions.
  async function openRun({viewport = {width: 1280, height: 800}, search = '', downloads = null} = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (downloads) {
      const session = await browser.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior',
                         {behavior: 'allow', downloadPath: downloads, browserContextId: context.id});
    }
    await page.goto(url + search);
    await driver.waitForText(page, 'Graphics adapter', 'the adapter dialog', 20000);
    await page.keyboard.press('Enter');
    await driver.waitForText(page, 'Use the + and -', 'the calibration');
    await page.keyboard.press('Enter');
    await driver.waitForText(page, 'double pendulum', 'the main screen', 20000);
    return {page, context};
  }
  const findings = page => page.$$eval('#measure .plot-findings li',
      items => items.filter(item => !item.hidden).map(item => item.textContent));
  const panelText = page => page.$eval('#measure', panel => panel.innerText);
  const view = page => page.evaluate(() => {
    const v = new Float64Array(window.Module.HEAPF64.buffer, window.Module._ondrevi2_measure_view(), 16);
    return {rate: v[2], intercept: v[4], fitFrom: v[5], fitTo: v[6], horizon: v[7], step: v[9], exponent: v[14],
            exponentUncertainty: v[15], written: v[0]};
  });
  function desktopReport(frames) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-plot-'));
    try {
      fs.writeFileSync(path.join(work, 'video.dat'), kVideoDat);
      execFileSync(path.resolve(nativeHeadless), ['--frames', String(frames), '--report', 'r.json'],
                   {cwd: work, stdio: 'pipe'});
      return JSON.parse(fs.readFileSync(path.join(work, 'r.json'), 'utf8'));
    } finally {
      fs.rmSync(work, {recursive: true});
    }
  }

  test('with less motion, before "Start the pendulums": nothing about a horizon', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
    await page.goto(url);
    await page.waitForSelector('#start-gate:not([hidden])', {timeout: 20000});
    const text = await panelText(page);
    assert.deepEqual(await findings(page), ['The plot begins with the animation.']);
    for (const word of ['predicts', 'doubles', 'horizon:', 'halving', '0.00']) {
      assert.ok(!text.includes(word), `before the start the plot says "${word}":\n${text}`);
    }
    assert.equal(await page.$eval('#measure [data-line="horizon"]', item => item.hidden), true);
    await context.close();
  });

  test('the default run: "measuring…" until the fit means something, then the --report\'s numbers', async () => {
    const {page, context} = await openRun();
    await page.waitForFunction(() => !document.querySelector('#measure [data-finding="parted"]').hidden,
                               {timeout: 60000});
    const last = {findings: await findings(page), view: await view(page)};
    const [doubling, parted, exponent] = last.findings;
    const report = desktopReport(400);
    assert.equal(last.view.rate, report.parting_rate_per_second);
    assert.equal(doubling, `The gap doubles about every ${(Math.LN2 / report.parting_rate_per_second).toFixed(1)} s.`);
    assert.equal(parted, `After ${report.horizon_second.toFixed(1)} s one no longer predicts the other.`);
    assert.equal(exponent, 'The pendulum\'s own rate of chaos: measuring…');
    const text = await panelText(page);
    assert.ok(text.includes(`one doubling time (here about ${(Math.LN2 / report.parting_rate_per_second).toFixed(1)} s)`), text);
    assert.ok(text.includes('about 1.2 model seconds in each real second'), text);
    await page.screenshot({path: path.join(outDir, 'plot-1280x800.png')});
    await context.close();
  });

  test('never a rate over a fit too short, never one the curve contradicts', async () => {
    const {page, context} = await openRun();
    // At every animation frame from the start to the horizon: the view's fit and what the plot
    // shows. The plot redraws at most twice a second, so a text stands for a view of up to
    // half a second before it.
    const records = await page.evaluate(kDoublesText => new Promise(resolve => {
      const records = [];
      const frame = () => {
        const v = new Float64Array(window.Module.HEAPF64.buffer, window.Module._ondrevi2_measure_view(), 16);
        records.push({doubling: document.querySelector('#measure [data-finding="doubling"]').textContent,
                      fitLine: !document.querySelector('#measure [data-line="fit"]').hidden,
                      rate: v[2], fitFrom: v[5], fitTo: v[6], horizon: v[7]});
        if (Number.isFinite(v[7]) && records.at(-1).doubling.startsWith(kDoublesText)) resolve(records);
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }), kDoubles);
    const kLag = 60;  // animation frames, well over half a second
    const textFor = r => {
      const reading = partingRate({rate: r.rate, fitFrom: r.fitFrom, fitTo: r.fitTo});
      return reading ? `${kDoubles}${(Math.LN2 / reading.rate).toFixed(1)} s.` : kMeasuring;
    };
    let measuring = 0;
    records.forEach((record, i) => {
      if (i > 0 && record.doubling === records[i - 1].doubling) return;
      if (!record.doubling.startsWith(kDoubles) && record.doubling !== kMeasuring) return;
      if (record.doubling === kMeasuring) measuring += 1;
      const recent = records.slice(Math.max(0, i - kLag), i + 1);
      assert.ok(recent.some(r => textFor(r) === record.doubling),
                `"${record.doubling}" shown for none of the fits just before it: ` +
                JSON.stringify(recent.map(r => [r.rate, r.fitTo - r.fitFrom])));
    });
    assert.ok(measuring > 0, 'the plot never said "measuring…"');
    for (const record of records) {
      assert.equal(record.fitLine, record.doubling.startsWith(kDoubles),
                   `the fitted line ${record.fitLine ? 'named' : 'not named'} beside "${record.doubling}"`);
    }
    // While the fit is short the slope swings far from the final one (on this start below 0).
    assert.ok(records.some(r => r.rate < 0 && r.doubling === kMeasuring),
              'the negative early slope was never met: the test does not look where it should');
    await context.close();
  });

  test('axis titles, every line named, labels of 14 px, on a phone too', async () => {
    const {page, context} = await openRun({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}});
    await page.waitForFunction(() => !document.querySelector('#measure [data-line="horizon"]').hidden,
                               {timeout: 60000});
    const seen = await page.evaluate(() => {
      const panel = document.getElementById('measure');
      const size = element => parseFloat(getComputedStyle(element).fontSize);
      const canvas = panel.querySelector('.plot-data');
      return {
        axes: [...panel.querySelectorAll('.plot-axis')].map(element => [element.textContent, size(element)]),
        lines: [...panel.querySelectorAll('.plot-legend li')].filter(item => !item.hidden)
            .map(item => [item.textContent, size(item)]),
        canvasFont: parseFloat(canvas.getContext('2d').font) / devicePixelRatio,
      };
    });
    assert.deepEqual(seen.axes.map(a => a[0]), ['gap between the pendulums, log scale', 'model time (s)']);
    assert.deepEqual(seen.lines.map(l => l[0]), ['gap', 'fitted line', 'a tenth of the largest gap', 'horizon']);
    for (const [what, size] of [...seen.axes, ...seen.lines]) assert.ok(size >= 14, `"${what}" at ${size} px`);
    assert.ok(seen.canvasFont >= 14, `the canvas's labels at ${seen.canvasFont} px`);
    await page.$eval('#measure', panel => panel.scrollIntoView());
    await (await page.$('#measure')).screenshot({path: path.join(outDir, 'plot-phone.png')});
    await context.close();
  });

  test('"plot data (CSV)": the points of the run, the gap\'s logarithm and the --report\'s line', async () => {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-plot-csv-'));
    const {page, context} = await openRun({downloads});
    await page.waitForFunction(() => !document.querySelector('#measure [data-finding="parted"]').hidden,
                               {timeout: 60000});
    await page.keyboard.press('p');
    const screen = await driver.waitForText(page, 'integrations', 'the pause line');
    const frames = Number(/-- +(\d+) +integrations/.exec(screen)[1]);
    await page.click('#measure .plot-csv');
    const file = path.join(downloads, 'ondrevi2-plot.csv');
    for (const end = Date.now() + 10000; !(fs.existsSync(file) && fs.statSync(file).size > 0);
      await driver.lasting(20)) {
      assert.ok(Date.now() < end, 'no ondrevi2-plot.csv');
    }
    const [header, ...rows] = fs.readFileSync(file, 'utf8').trimEnd().split('\n').map(line => line.split(','));
    fs.rmSync(downloads, {recursive: true});
    const report = desktopReport(frames);
    const {intercept} = await view(page);
    assert.equal(header.join(','), kPlotCsvHeader.trim());
    assert.equal(rows.length, frames);
    const step = Math.fround(0.02);
    let largest = 0, fitted = 0;
    rows.forEach(([time, separation, log, line], i) => {
      assert.ok(Math.abs(Number(time) - (i + 1) * step) < 1e-6, `row ${i}: time ${time}`);
      largest = Math.max(largest, Number(separation));
      if (Number(separation) > 0) assert.ok(Math.abs(Number(log) - Math.log10(Number(separation))) < 1e-7);
      const t = Number(time);
      // The times are written to 9 digits: 5.49999988 s is "5.5".
      if (t >= report.fit_from_second - 1e-6 && t <= report.fit_to_second + 1e-6) {
        fitted += 1;
        const expected = (intercept + report.parting_rate_per_second * t) / Math.LN10;
        assert.ok(Math.abs(Number(line) - expected) < 1e-7, `row ${i}: the line at ${line}, not ${expected}`);
      } else {
        assert.equal(line, '', `row ${i}: a line outside the fit`);
      }
    });
    assert.equal(fitted, report.fit_frames);
    assert.equal(largest, Number(Math.fround(report.max_separation).toPrecision(9)));
    // The line's slope is the report's parting rate.
    const inFit = rows.filter(row => row[3] !== '');
    const [first, last] = [inFit[0], inFit.at(-1)];
    const slope = (Number(last[3]) - Number(first[3])) * Math.LN10 / (Number(last[0]) - Number(first[0]));
    assert.ok(Math.abs(slope - report.parting_rate_per_second) < 1e-6, `slope ${slope}`);
    await context.close();
  });

  test('the pendulum\'s exponent, still settling, after two blocks; the words in German', async () => {
    const {page, context} = await openRun({search: '?lang=de'});
    await page.waitForFunction(() => {
      const v = new Float64Array(window.Module.HEAPF64.buffer, window.Module._ondrevi2_measure_view(), 16);
      return Number.isFinite(v[14]) &&
          document.querySelector('#measure [data-finding="exponent"]').textContent.includes('etwa');
    }, {timeout: 90000});
    const v = await view(page);
    const [, , exponent] = await findings(page);
    const rate = new Intl.NumberFormat('de', {minimumFractionDigits: 1, maximumFractionDigits: 1})
        .format(v.exponent);
    assert.equal(exponent, `Wie chaotisch das Pendel selbst ist, noch nicht eingependelt: etwa ${rate} pro Sekunde.`);
    assert.equal(await page.$eval('#measure .plot-axis-time', element => element.textContent), 'Zeit im Modell (s)');
    await context.close();
  });
});
