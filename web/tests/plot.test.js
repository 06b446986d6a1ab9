// The plot beside the picture: it draws the program's points, shows the fitted growth and then
// the horizon with what they mean, and its trace and numbers are the desktop program's
// --trace and --report of the same run.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

// The plot's numbers, as the module leaves them for it (measure/page_feed.h).
const plotView = page => page.evaluate(() => {
  const view = new Float64Array(window.Module.HEAPF64.buffer, window.Module._ondrevi2_measure_view(), 16);
  return {lyapunov: view[2], uncertainty: view[3], fitFrom: view[5], fitTo: view[6],
          horizon: view[7], maxSeparation: view[8], exponent: view[14],
          exponentUncertainty: view[15]};
});

async function mainScreen() {
  const opened = await d.freshPage(browser, {width: 1280, height: 1000});
  await opened.page.goto(site.url);
  await d.firstRunToMainScreen(opened.page);
  return opened;
}

test('the plot beside the picture shows the fitted growth and then the horizon', async () => {
  const {page, close} = await mainScreen();
  await d.expectPlotting(page, 'the main screen');
  await d.waitFor(async () => Number.isFinite((await plotView(page)).horizon), 'no horizon after a minute',
                  {timeout: 60000, every: 50});
  // The fit stands still from the horizon on; the panel shows it at its next redraw.
  const view = await plotView(page);
  const panel = () => page.evaluate(() => ({
    doubling: document.querySelector('#measure [data-finding="doubling"]').textContent,
    parted: document.querySelector('#measure [data-finding="parted"]').textContent,
  }));
  const shown = await d.waitFor(async () => {
    const now = await panel();
    return now.parted !== '' && now;
  }, 'the panel shows no horizon', {timeout: 5000, every: 50, shown: async () => JSON.stringify(await panel())});
  const doubling = (Math.LN2 / view.lyapunov).toFixed(1);
  expect(shown.doubling === `The gap doubles about every ${doubling} s.`,
         `the rate shows "${shown.doubling}" for ${view.lyapunov}`);
  expect(shown.parted === `After ${view.horizon.toFixed(1)} s one no longer predicts the other.`,
         `the horizon shows "${shown.parted}"`);
  await page.screenshot({path: path.join(d.config.out, '3b-plot.png')});
  await close();
});

test('"download trace" saves the --trace of that run; the plot has its --report\'s numbers', async () => {
  const {page, close} = await mainScreen();
  const {downloaded} = await d.watchDownloads(page);
  const steps = await d.pause(page);
  const text = await d.screenText(page);
  await page.click('#measure .plot-trace');
  const saved = await downloaded('ondrevi2-trace.csv');
  const keys = `{enter}{enter}{idle ${steps - 1}}P`;
  const desktop = d.headless(['--keys', keys, '--trace', 'trace.csv', '--report', 'report.json'],
                             ['trace.csv', 'report.json']);
  const trace = path.join(d.config.out, `desktop-paused-${steps}.csv`);
  fs.writeFileSync(trace, desktop['trace.csv']);
  expect(fs.readFileSync(saved).equals(desktop['trace.csv']), `${saved} differs from ${trace}`);
  const report = JSON.parse(desktop['report.json']);
  const view = await plotView(page);
  const same = {lyapunov: 'parting_rate_per_second',
                uncertainty: 'parting_rate_uncertainty_per_second',
                exponent: 'lyapunov_per_second',
                exponentUncertainty: 'lyapunov_uncertainty_per_second',
                fitFrom: 'fit_from_second', fitTo: 'fit_to_second', horizon: 'horizon_second'};
  for (const [name, field] of Object.entries(same)) {
    // The report writes null where the view holds NaN (not measured yet).
    const shown = Number.isNaN(view[name]) ? null : view[name];
    expect(shown === report[field], `${name}: the page has ${view[name]}, --report ${report[field]}`);
  }
  expect(view.maxSeparation === Math.fround(report.max_separation),
         `largest separation: the page has ${view.maxSeparation}, --report ${report.max_separation}`);
  expect(await d.screenText(page) === text, 'the button reached the program: the pause ended');
  await close();
});
