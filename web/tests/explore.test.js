// The Explore view in headless chromium and firefox-esr, as a class uses it: starts taken from
// small maps of the desktop ondrevi2-map (parting, the lower rod's flip, either rod's flip, one
// that runs to the limit) opened by #explore= links, whose status must carry the CSV's time; a
// drag of the lower rod that sets angle2 and starts the pendulum again; another language picked,
// which words the view again while it runs; a view closed and opened again going on; "watch
// this in the program" playing the start as a shared run; damaged links refused with why, in the
// reader's language; and the view at five sizes with nothing overlapping and every control a
// finger's size on a touch screen (their screenshots in the output folder). The site is served
// as under a strict policy.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, describe, test} = require('node:test');
const d = require('./driver');
const {expect} = d;

const kSizes = d.kFiveScreens;
const kPi = '3.14159265358979';
const kMaps = [
  {name: 'part', options: ['--x', `angle1:-${kPi}:${kPi}:5`, '--y', `angle2:-${kPi}:${kPi}:5`]},
  {name: 'flip', options: ['--x', `angle1:-${kPi}:${kPi}:5`, '--y', `angle2:-${kPi}:${kPi}:5`,
    '--omega', '0', '--until', 'flip']},
  {name: 'classic', options: ['--x', `angle1:-${kPi}:${kPi}:5`, '--y', `angle2:-${kPi}:${kPi}:5`,
    '--ratio', '1', '--mass', '1', '--omega', '0', '--until', 'flip-either']},
];
const kNames = ['until', 'angle1', 'angle2', 'omega', 'domega', 'ratio', 'mass', 'step'];

// From each small map its two earliest events, and from the classic one a start that never
// flips (the limit first): each as the #explore= link of its values as the CSV prints them.
// Made before the tests are named, so that each start is a test of its own.
function startsFromMaps() {
  const starts = [];
  for (const map of kMaps) {
    const csv = path.join(d.config.out, `${map.name}.csv`);
    fs.rmSync(csv, {force: true});
    execFileSync(d.config.map, [...map.options, '--threads', '2', '--csv', csv], {stdio: 'ignore'});
    const rows = fs.readFileSync(csv, 'ascii').trimEnd().split('\n').slice(1).map(r => r.split(','));
    const settings = Object.fromEntries(rows.filter(r => r[4]).map(r => [r[4], r[5]]));
    const cells = rows.filter(r => r[0] !== '');
    const link = ([x, y]) => '#explore=' + kNames.map(name =>
        `${name}=${encodeURIComponent({...settings, angle1: x, angle2: y}[name])}`).join('&');
    const events = cells.filter(r => r[2] !== '').sort((a, b) => Number(a[2]) - Number(b[2]));
    expect(events.length >= 2, `the ${map.name} map has ${events.length} cells with an event`);
    for (const row of events.slice(0, 2)) starts.push({map: map.name, link: link(row), seconds: row[2]});
    if (map.name === 'classic') {
      const none = cells.find(r => r[3] === 'none');
      expect(none, 'the classic map has no cell that stays');
      starts.push({map: map.name, link: link(none), seconds: ''});
    }
  }
  return starts;
}
const starts = startsFromMaps();

let site, chromium, firefox;
before(async () => {
  site = await d.serve(d.config.site, {'Content-Security-Policy': "script-src 'self' 'wasm-unsafe-eval'"});
  [chromium, firefox] = await Promise.all([d.chromium(), d.firefox()]);
});
after(async () => {
  await Promise.all([chromium.close(), firefox.close()]);
  await site.close();
});

function statusOf(page) {
  return page.$eval('#explore-status', s => ({
    text: s.textContent, state: s.dataset.state, seconds: s.dataset.seconds ?? null}));
}

// The status once the start has an outcome (a time, or none within the limit) or is refused.
async function awaitOutcome(page, what, timeout = 40000) {
  let now = null;
  return d.waitFor(async () => {
    now = await statusOf(page).catch(() => null);
    return now && (now.seconds !== null || now.state === 'refused') ? now : null;
  }, `${what}: no outcome within ${timeout / 1000} s`, {timeout, every: 100, shown: () => JSON.stringify(now)});
}

const awaitRunning = page => page.waitForFunction(
    () => document.getElementById('explore-status')?.dataset.state === 'running');

// A fresh page in chromium (a context of its own) or firefox-esr (one profile for the browser:
// the view keeps nothing in it), its page errors collected and failed on at `close()`.
async function openPage(browser, viewport = {width: 1280, height: 900}) {
  if (browser === chromium) return d.freshPage(chromium, viewport);
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport(viewport);
  return {page, problems, close: async () => {
    await page.close();
    expect(problems.length === 0, `errors on the page: ${problems.join('; ')}`);
  }};
}

// One start at a time: a page in the background gets no animation frames (the tests of a file
// run one after another).
for (const which of ['chromium', 'firefox-esr']) {
  describe(`${which}: #explore= links of the maps' cells give the CSV's times`, () => {
    for (const start of starts) {
      const word = start.seconds === '' ? 'not within 20 s'
          : `${start.map === 'part' ? 'parted' : 'flipped'} after ${start.seconds} s`;
      test(`${start.map} map: "${word}", ${start.link}`, async () => {
        const {page, close} = await openPage(which === 'chromium' ? chromium : firefox);
        await page.goto(site.url + start.link);
        const outcome = await awaitOutcome(page, start.link);
        expect(outcome.seconds === start.seconds,
            `${start.map} ${start.link}: data-seconds ${outcome.seconds}, the CSV ${start.seconds || '(none)'}` +
            ` (${outcome.text})`);
        expect(outcome.text === word, `${start.link}: "${outcome.text}", not "${word}"`);
        await close();
      });
    }
  });
}

test('a drag of the lower rod sets angle2, the field shows it, the pendulum starts again', async () => {
  const {page, close} = await openPage(chromium);
  await page.goto(site.url + '#explore=omega=0&angle1=0&angle2=0');
  await awaitRunning(page);
  // Drawn at its size: the drag below aims at where the view draws the rods.
  await d.settle(page);
  const box = await page.$eval('#explore-pendulum', c => {
    const r = c.getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height};
  });
  // From rest both rods hang down: the lower one from 1 to 3 rod units under the pivot.
  const scale = Math.min(box.w, box.h) / 2 * 0.86 / 3;
  const pivot = {x: box.x + box.w / 2, y: box.y + box.h / 2};
  await page.mouse.move(pivot.x, pivot.y + scale * 2.5);
  await page.mouse.down();
  // To the right of the upper bob, level with it: the lower rod at +pi/2.
  await page.mouse.move(pivot.x + scale * 1.5, pivot.y + scale * 1.2, {steps: 8});
  await page.mouse.move(pivot.x + scale * 2, pivot.y + scale, {steps: 8});
  await page.mouse.up();
  const value = await page.$eval('#explore-angle2', f => f.value);
  expect(Math.abs(Number(value) - Math.PI / 2) < 0.05, `angle2 shows ${value}, not about 1.571`);
  expect(await page.$eval('#explore-angle1', f => f.value) === '0', 'the drag moved angle1 too');
  const status = await statusOf(page);
  expect(status.state === 'running' && status.seconds === null, `after the drag: ${JSON.stringify(status)}`);
  // Released from there, the lower rod flips (or not) as the model says: the time of that start.
  await page.select('#explore-until', 'flip');
  const outcome = await awaitOutcome(page, 'the dragged start');
  expect(outcome.state !== 'refused', `the dragged start is refused: ${outcome.text}`);
  await close();
});

// The address and the shared run's line of the page, read together; null while a document is
// being replaced (the button sets a #run= address, and the page reloads for it).
const sharedRunOf = page => page.evaluate(() => ({
  hash: decodeURIComponent(location.hash), state: document.getElementById('shared-run')?.dataset.state,
})).catch(() => null);

test('closed while its pendulum runs and opened again, the view goes on to the start\'s outcome', async () => {
  // The start that runs to the limit: over 16 s of animation, time enough to close it on the way.
  const stays = starts.find(start => start.seconds === '');
  const {page, close} = await openPage(chromium);
  await page.goto(site.url + stays.link);
  await awaitRunning(page);
  await page.click('#show-explore');
  expect(await page.$eval('#explore-view', v => v.hidden), 'the view did not close');
  await new Promise(resolve => setTimeout(resolve, 300));
  await page.click('#show-explore');
  const outcome = await awaitOutcome(page, 'the reopened view');
  expect(outcome.seconds === '' && outcome.text === 'not within 20 s',
      `opened again: ${JSON.stringify(outcome)}`);
  await close();
});

test('another language picked words the view again, its running pendulum going on', async () => {
  const french = JSON.parse(fs.readFileSync(path.join(__dirname, '../i18n/fr.json'), 'utf8'));
  const {page, close} = await openPage(chromium);
  await page.goto(site.url + '#explore=until=flip&omega=0&angle1=0.3');
  await awaitRunning(page);
  await page.select('#language', 'fr');
  const words = await page.evaluate(() => ({
    status: document.getElementById('explore-status').textContent,
    state: document.getElementById('explore-status').dataset.state,
    start: document.querySelector('#explore-form button[type=submit]').textContent,
    field: document.querySelector('label[for=explore-angle1]').textContent,
    plot: [...document.querySelectorAll('#explore-gap text')].map(node => node.textContent),
  }));
  expect(words.state === 'running', `the run is ${words.state} after the language changed`);
  expect(words.status === french['explore.status.watching'], `the status says "${words.status}"`);
  expect(words.start === french['explore.start'], `the start button says "${words.start}"`);
  expect(words.field === french['explore.field.angle1'], `angle1's label says "${words.field}"`);
  expect(words.plot.includes(french['explore.time_label']), `the gap plot says ${words.plot.join(', ')}`);
  await close();
});

test('"watch this in the program" plays the start in the program through its shared run', async () => {
  const {page, close} = await openPage(chromium);
  await page.goto(site.url + '#explore=ratio=1&step=.01');
  await awaitRunning(page);
  expect(!(await page.$eval('#explore-watch', b => b.disabled)), 'the button is off for a start the program makes');
  await page.click('#explore-watch');
  // The reloaded page's own word that it plays a shared run, not the address's first change.
  let now = null;
  await d.waitFor(async () => (now = await sharedRunOf(page)) && ['playing', 'played'].includes(now.state),
      'the program does not play the start', {timeout: 30000, shown: () => JSON.stringify(now)});
  expect(now.hash.startsWith('#run=vga,2.7,N1{enter}{enter}{enter}{enter}.01{enter},'), `the address holds ${now.hash}`);
  await d.waitFor(async () => (now = await sharedRunOf(page)) && now.state === 'played',
      'the shared run is not played to its end', {timeout: 30000, shown: () => JSON.stringify(now)});
  await close();
});

test('"watch this in the program" is off for a leaning start, and says why', async () => {
  const {page, close} = await openPage(chromium);
  await page.goto(site.url + '#explore=angle1=0.5');
  await awaitRunning(page);
  expect(await page.$eval('#explore-watch', b => b.disabled), 'the button is on for a leaning start');
  const note = await page.$eval('#explore-watch-note', n => n.textContent);
  expect(note.includes('both rods hanging straight down'), `the note says "${note}"`);
  await close();
});

describe('links that are damaged or set what no start has are refused, saying why', () => {
  const cases = [
    ['#explore=ratio=0', 'This start cannot run: ratio: it must be above 0'],
    ['#explore=csv=x', 'This link\'s start cannot be shown: "csv" is not a setting of a start'],
    ['#explore=angle1=%ZZ', 'This link\'s start cannot be shown: it holds a bad % escape'],
    ['#explore=angle1=1&angle1=2', 'This link\'s start cannot be shown: angle1 is given twice'],
    ['#explore=step=%3Cimg%20src%3Dx%3E', 'This start cannot run: step: "<img src=x>" is not a number'],
  ];
  for (const [link, said] of cases) {
    test(link, async () => {
      const {page, close} = await openPage(chromium);
      await page.goto(site.url + link);
      const outcome = await awaitOutcome(page, link, 10000);
      expect(outcome.state === 'refused' && outcome.text === said, `${link}: "${outcome.text}"`);
      expect(!(await page.$('#explore-view img')), 'a value became markup');
      await close();
    });
  }
});

test('a refusal in the reader\'s language: the status and the field say why in German, then in English', async () => {
  const german = JSON.parse(fs.readFileSync(path.join(__dirname, '../i18n/de.json'), 'utf8'));
  const {page, close} = await openPage(chromium);
  await page.goto(site.url + '?lang=de#explore=ratio=0');
  const outcome = await awaitOutcome(page, 'ratio=0 in German', 10000);
  const why = german['explore.why.above_zero'].replace('{name}', 'ratio');
  const said = german['explore.status.refused'].replace('{why}', why);
  expect(outcome.state === 'refused' && outcome.text === said, `in German: "${outcome.text}", not "${said}"`);
  expect(await page.$eval('#explore-ratio-why', n => n.textContent) === why, 'the field does not say why in German');
  await page.select('#language', 'en');
  const english = await statusOf(page);
  expect(english.text === 'This start cannot run: ratio: it must be above 0', `in English: "${english.text}"`);
  await close();
});

// Boxes of the view's parts that must not overlap one another.
function boxesOf(page) {
  return page.evaluate(() => {
    const parts = [...document.querySelectorAll(
        '#explore-view h2, #explore-view button, #explore-view canvas, #explore-map, ' +
        '#explore-view svg, #explore-view label, ' +
        '#explore-view input:not([hidden]), #explore-view select, #explore-status, ' +
        '#explore-cell, .explore-gap-title, .explore-lead')];
    return parts.filter(e => e.getClientRects().length).map(e => {
      const r = e.getBoundingClientRect();
      return {what: e.id || e.textContent.slice(0, 30) || e.tagName, left: r.left, top: r.top + scrollY,
        right: r.right, bottom: r.bottom + scrollY, tag: e.tagName};
    });
  });
}

describe('the view at five sizes: nothing overlaps, nothing is cut, a finger\'s size on touch', () => {
  for (const size of kSizes) {
    test(size.name, async () => {
      const {page, close} = await openPage(chromium, {width: size.width, height: size.height,
        hasTouch: size.touch, isMobile: size.touch});
      await page.goto(site.url + starts[0].link);
      await awaitOutcome(page, size.name);
      const boxes = await boxesOf(page);
      const width = await page.evaluate(() => document.documentElement.clientWidth);
      for (const b of boxes) {
        expect(b.left >= -0.5 && b.right <= width + 0.5, `${size.name}: ${b.what} is cut (${b.left}..${b.right} of ${width})`);
        if (size.touch && ['BUTTON', 'INPUT', 'SELECT'].includes(b.tag)) {
          expect(b.right - b.left >= 43.5 && b.bottom - b.top >= 43.5,
              `${size.name}: ${b.what} is ${b.right - b.left} x ${b.bottom - b.top}`);
        }
      }
      for (let i = 0; i < boxes.length; ++i) {
        for (let j = i + 1; j < boxes.length; ++j) {
          const a = boxes[i];
          const b = boxes[j];
          const overlap = Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
              Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
          expect(!overlap, `${size.name}: ${a.what} overlaps ${b.what}`);
        }
      }
      const view = await page.$('#explore-view');
      await view.screenshot({path: path.join(d.config.out, `explore-${size.name}.png`)});
      await close();
    });
  }
});
