// The Explore view in headless chromium and firefox-esr, as a class uses it: starts taken from
// small maps of the desktop ondrevi2-map (parting, the lower rod's flip, either rod's flip, one
// that runs to the limit) opened by #explore= links, whose status must carry the CSV's time; a
// drag of the lower rod that sets angle2 and starts the pendulum again; another language picked,
// which words the view again while it runs; a damaged link refused with why; and the view at
// five sizes with nothing overlapping and every control a finger's size on a touch screen.
//
//   node explore_test.js SITE_DIR NATIVE_MAP OUT_DIR
//
// OUT_DIR: where the screenshots of the five sizes are left. Exits 1 at the first failed check.
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve, chromiumOptions} = require('./static_server');
const {expect} = require('./driver');

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
let step = 0;
async function check(name, body) {
  step += 1;
  try {
    await body();
    console.log(`ok ${step} - ${name}`);
  } catch (error) {
    console.log(`not ok ${step} - ${name}: ${error.message}`);
    throw error;
  }
}

const [siteDir, nativeMap, outDir] = process.argv.slice(2);
if (!siteDir || !nativeMap || !outDir) {
  console.error('usage: node explore_test.js SITE_DIR NATIVE_MAP OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const kSizes = [
  {name: 'desktop-1280x800', width: 1280, height: 800, touch: false},
  {name: 'tablet-portrait-768x1024', width: 768, height: 1024, touch: true},
  {name: 'tablet-landscape-1024x768', width: 1024, height: 768, touch: true},
  {name: 'phone-portrait-390x844', width: 390, height: 844, touch: true},
  {name: 'phone-landscape-844x390', width: 844, height: 390, touch: true},
];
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
function startsFromMaps() {
  const starts = [];
  for (const map of kMaps) {
    const csv = path.join(outDir, `${map.name}.csv`);
    fs.rmSync(csv, {force: true});
    execFileSync(nativeMap, [...map.options, '--threads', '2', '--csv', csv], {stdio: 'ignore'});
    const rows = fs.readFileSync(csv, 'ascii').trimEnd().split('\n').slice(1).map(r => r.split(','));
    const settings = Object.fromEntries(rows.filter(r => r[4]).map(r => [r[4], r[5]]));
    const cells = rows.filter(r => r[0] !== '');
    const link = ([x, y]) => '#explore=' + kNames.map(name =>
        `${name}=${encodeURIComponent({...settings, angle1: x, angle2: y}[name])}`).join('&');
    const events = cells.filter(r => r[2] !== '').sort((a, b) => Number(a[2]) - Number(b[2]));
    for (const row of events.slice(0, 2)) starts.push({map: map.name, link: link(row), seconds: row[2]});
    if (map.name === 'classic') {
      const none = cells.find(r => r[3] === 'none');
      expect(none, 'the classic map has no cell that stays');
      starts.push({map: map.name, link: link(none), seconds: ''});
    }
  }
  return starts;
}

async function statusOf(page) {
  return page.$eval('#explore-status', s => ({
    text: s.textContent, state: s.dataset.state, seconds: s.dataset.seconds ?? null}));
}

async function awaitOutcome(page, what, timeout = 40000) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await statusOf(page).catch(() => null);
    if (now && (now.seconds !== null || now.state === 'refused')) return now;
    expect(Date.now() < end, `${what}: no outcome within ${timeout / 1000} s (${JSON.stringify(now)})`);
    await sleep(100);
  }
}

async function linksInBrowser(browser, url, starts, which) {
  await check(`${which}: #explore= links of the maps' cells give the CSV's times`, async () => {
    // One at a time: a page in the background gets no animation frames.
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 900});
    for (const start of starts) {
      await page.goto('about:blank');
      await page.goto(url + start.link);
      const outcome = await awaitOutcome(page, start.link);
      expect(outcome.seconds === start.seconds,
          `${start.map} ${start.link}: data-seconds ${outcome.seconds}, the CSV ${start.seconds || '(none)'}` +
          ` (${outcome.text})`);
      const word = start.seconds === '' ? 'not within 20 s'
          : `${start.map === 'part' ? 'parted' : 'flipped'} after ${start.seconds} s`;
      expect(outcome.text === word, `${start.link}: "${outcome.text}", not "${word}"`);
    }
    await page.close();
  });
}

// Boxes of the view's parts that must not overlap one another.
function boxesOf(page) {
  return page.evaluate(() => {
    const parts = [...document.querySelectorAll(
        '#explore-view h2, #explore-view button, #explore-view canvas, #explore-map, ' +
        '#explore-view svg, #explore-view label, ' +
        '#explore-view input:not([hidden]), #explore-view select, #explore-status, #explore-clock, ' +
        '#explore-cell, .explore-gap-title, .explore-lead')];
    return parts.filter(e => e.getClientRects().length).map(e => {
      const r = e.getBoundingClientRect();
      return {what: e.id || e.textContent.slice(0, 30) || e.tagName, left: r.left, top: r.top + scrollY,
        right: r.right, bottom: r.bottom + scrollY, tag: e.tagName};
    });
  });
}

async function main() {
  const starts = startsFromMaps();
  const server = await serve(siteDir, {'Content-Security-Policy': "script-src 'self' 'wasm-unsafe-eval'"});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch(chromiumOptions());
  const problems = [];
  try {
    await linksInBrowser(browser, url, starts, 'chromium');

    await check('a drag of the lower rod sets angle2, the field shows it, the pendulum starts again', async () => {
      const page = await browser.newPage();
      page.on('pageerror', error => problems.push(error.message));
      await page.setViewport({width: 1280, height: 900});
      await page.goto(url + '#explore=omega=0&angle1=0&angle2=0');
      await page.waitForFunction(() => document.getElementById('explore-status').dataset.state === 'running');
      await sleep(300);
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
      await page.close();
    });

    await check('"watch this in the program" plays the start in the program through its shared run', async () => {
      const page = await browser.newPage();
      page.on('pageerror', error => problems.push(error.message));
      await page.setViewport({width: 1280, height: 900});
      await page.goto(url + '#explore=ratio=1&step=.01');
      await page.waitForFunction(() => document.getElementById('explore-status').dataset.state === 'running');
      expect(!(await page.$eval('#explore-watch', b => b.disabled)), 'the button is off for a start the program makes');
      await Promise.all([page.waitForNavigation(), page.click('#explore-watch')]);
      const hash = decodeURIComponent(await page.evaluate(() => location.hash));
      expect(hash.startsWith('#run=vga,2.7,N1{enter}{enter}{enter}{enter}.01{enter},'), `the address holds ${hash}`);
      await page.waitForFunction(() => document.getElementById('shared-run').dataset.state === 'played',
          {timeout: 30000});
      await page.goto(url + '#explore=angle1=0.5');
      await page.waitForFunction(() => document.getElementById('explore-status').dataset.state === 'running');
      expect(await page.$eval('#explore-watch', b => b.disabled), 'the button is on for a leaning start');
      const note = await page.$eval('#explore-watch-note', n => n.textContent);
      expect(note.includes('both rods hanging straight down'), `the note says "${note}"`);
      await page.close();
    });

    await check('another language picked words the view again, its running pendulum going on', async () => {
      const french = JSON.parse(fs.readFileSync(path.join(__dirname, '../i18n/fr.json'), 'utf8'));
      const page = await browser.newPage();
      page.on('pageerror', error => problems.push(error.message));
      await page.setViewport({width: 1280, height: 900});
      await page.goto(url + '#explore=until=flip&omega=0&angle1=0.3');
      await page.waitForFunction(() => document.getElementById('explore-status').dataset.state === 'running');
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
      // The choice is remembered: the checks after this one read English.
      await page.select('#language', 'en');
      await page.close();
    });

    await check('links that are damaged or set what no start has are refused, saying why', async () => {
      const page = await browser.newPage();
      await page.setViewport({width: 1280, height: 900});
      const cases = [
        ['#explore=ratio=0', 'This start cannot run: ratio: it must be above 0'],
        ['#explore=csv=x', 'This link\'s start cannot be shown: "csv" is not a setting of a start'],
        ['#explore=angle1=%ZZ', 'This link\'s start cannot be shown: it holds a bad % escape'],
        ['#explore=angle1=1&angle1=2', 'This link\'s start cannot be shown: angle1 is given twice'],
        ['#explore=step=%3Cimg%20src%3Dx%3E', 'This start cannot run: step: "<img src=x>" is not a number'],
      ];
      for (const [link, said] of cases) {
        await page.goto('about:blank');
        await page.goto(url + link);
        const outcome = await awaitOutcome(page, link, 10000);
        expect(outcome.state === 'refused' && outcome.text === said, `${link}: "${outcome.text}"`);
      }
      expect(!(await page.$('#explore-view img')), 'a value became markup');
      await page.close();
    });

    await check('the view at five sizes: nothing overlaps, nothing is cut, a finger\'s size on touch', async () => {
      for (const size of kSizes) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({width: size.width, height: size.height, hasTouch: size.touch,
          isMobile: size.touch});
        await page.goto(url + starts[0].link);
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
        await view.screenshot({path: path.join(outDir, `explore-${size.name}.png`)});
        await context.close();
      }
    });
    expect(problems.length === 0, `page errors: ${problems.join('; ')}`);
  } finally {
    await browser.close();
  }

  const firefox = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true});
  try {
    await linksInBrowser(firefox, url, starts, 'firefox-esr');
  } finally {
    await firefox.close();
    server.close();
  }
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
