// The browser edition in headless firefox-esr, the other browser a class may have: the first run
// reaches the animating main screen, a paused frame is the desktop's picture of that step, pixel
// for pixel, and the help page reads as the desktop program's. FIREFOX names the browser
// (default /usr/bin/firefox-esr).
'use strict';
const {after, before, test} = require('node:test');
const puppeteer = require('puppeteer-core');
const d = require('./driver');
const {expect} = d;

let site, browser;
before(async () => {
  site = await d.serve(d.config.site);
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true});
});
after(async () => {
  await browser.close();
  await site.close();
});

// The picture alone at twice the VGA screen (the canvas holds the screen's own pixels), on the
// animating main screen after the first run's Enter, Enter.
async function mainScreen() {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport({width: 1280, height: 960});
  await page.goto(`${site.url}index.html?embed`);
  await d.waitForText(page, 'Graphics adapter = ', 'first visit', 20000);
  await page.keyboard.press('Enter');
  await d.waitForText(page, 'Use the + and - keys to control the x dimension.', 'calibration');
  await page.keyboard.press('Enter');
  await d.waitForText(page, 'double pendulum', 'main screen');
  return {page, close: async () => {
    // The next test's first visit again: firefox keeps one profile for the browser.
    await page.evaluate(() => new Promise(resolve => {
      const request = indexedDB.deleteDatabase('/ondrevi2');
      request.onsuccess = request.onerror = request.onblocked = () => resolve();
    }));
    await page.close();
    expect(problems.length === 0, `page errors: ${problems.join('; ')}`);
  }};
}

// The canvas against a PNG file, in the page: '' when every byte is the same.
const canvasAgainst = (page, png) => page.evaluate(async png => {
  const canvas = document.getElementById('screen');
  const image = new Image();
  image.src = `data:image/png;base64,${png}`;
  await image.decode();
  if (image.width !== canvas.width || image.height !== canvas.height) {
    return `the canvas is ${canvas.width} x ${canvas.height}, the picture ${image.width} x ${image.height}`;
  }
  const other = document.createElement('canvas');
  other.width = image.width;
  other.height = image.height;
  other.getContext('2d').drawImage(image, 0, 0);
  const wanted = other.getContext('2d').getImageData(0, 0, image.width, image.height).data;
  const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let count = 0;
  const where = [];
  for (let i = 0; i < wanted.length; i++) {
    if (wanted[i] !== shown[i]) {
      count++;
      if (where.length < 12) where.push(`${(i >> 2) % canvas.width},${Math.floor((i >> 2) / canvas.width)}[${i & 3}] ${wanted[i]}->${shown[i]}`);
    }
  }
  return count === 0 ? '' : `${count} bytes differ: ${where.join(' ')}`;
}, require('node:fs').readFileSync(png).toString('base64'));

test('the first run reaches the main screen, which animates', async () => {
  const {page, close} = await mainScreen();
  await d.expectAnimating(page, 'main screen');
  await close();
});

test('a paused frame is the desktop picture of that step', async () => {
  const {page, close} = await mainScreen();
  const steps = await d.pause(page);
  const png = d.headless(['--keys', `{enter}{enter}{idle ${steps - 1}}P`, '--screenshot', 'shot.png'], ['shot.png']);
  const file = `${d.config.out}/firefox-paused-${steps}.png`;
  require('node:fs').writeFileSync(file, png['shot.png']);
  // The screen's memory has the pause line at once; the canvas at the next animation frames.
  let differing = '';
  await d.waitFor(async () => (differing = await canvasAgainst(page, file)) === '',
                  `step ${steps}: the canvas is not the desktop picture`, {timeout: 3000, every: 100, shown: () => differing});
  await close();
});

test('the help page is the desktop program\'s', async () => {
  const {page, close} = await mainScreen();
  await page.keyboard.press('h');
  const shown = await d.waitForText(page, 'H  --  display this menu', 'help page');
  const expected = d.headless(['--keys', '{enter}{enter}H', '--text', 'help.txt'], ['help.txt'])['help.txt'].toString('utf8');
  expect(shown === expected, `the page shows:\n${shown}\nnot:\n${expected}`);
  await page.keyboard.press('x');
  await d.waitForText(page, "Press 'H' for Help Menu", 'main screen after help');
  await close();
});
