// The browser edition in headless firefox-esr, the other browser a class may have: the first
// run reaches the animating main screen, a paused frame is the desktop's picture of that step,
// pixel for pixel, and the help page reads as the desktop program's.
//
//   node firefox_test.js SITE_DIR NATIVE_HEADLESS
//
// FIREFOX names the browser (default /usr/bin/firefox-esr). Exits 1 at the first failed check.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve} = require('./static_server');
const {sleep, check, expect, waitForText, expectAnimating} = require('./page_driver');

const [siteDir, nativeHeadless] = process.argv.slice(2);
if (!siteDir || !nativeHeadless) {
  console.error('usage: node firefox_test.js SITE_DIR NATIVE_HEADLESS');
  process.exit(2);
}

// The desktop program's output (`option`: --text or --screenshot) after `keys`, from the first
// run without a video.dat, as the page's first visit.
function native(keys, option) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-firefox-'));
  const out = path.join(work, 'out');
  execFileSync(nativeHeadless, ['--workdir', work, '--keys', keys, option, out], {stdio: 'pipe'});
  const result = fs.readFileSync(out);
  fs.rmSync(work, {recursive: true});
  return result;
}

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true});
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', error => problems.push(error.message));
    // The picture alone at twice the VGA screen: the canvas holds the screen's own pixels.
    await page.setViewport({width: 1280, height: 960});
    await page.goto(`${url}index.html?embed`);

    await check('the first run reaches the main screen, which animates', async () => {
      await waitForText(page, 'Graphics adapter = ', 'first visit', 20000);
      await page.keyboard.press('Enter');
      await waitForText(page, 'Use the + and - keys to control the x dimension.', 'calibration');
      await page.keyboard.press('Enter');
      await waitForText(page, 'double pendulum', 'main screen');
      await expectAnimating(page, 'main screen');
    });

    await check('a paused frame is the desktop picture of that step', async () => {
      await page.keyboard.press('p');
      const text = await waitForText(page, 'integrations', 'pause line');
      const steps = Number(/-- +(\d+) +integrations/.exec(text)[1]);
      const png = native(`{enter}{enter}{idle ${steps - 1}}P`, '--screenshot').toString('base64');
      // The screen's memory has the pause line at once; the canvas at the next animation frame.
      await sleep(500);
      const differing = await page.evaluate(async png => {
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
      }, png);
      expect(differing === '', `step ${steps}: ${differing}`);
      await page.keyboard.press('x');
    });

    await check('the help page is the desktop program\'s', async () => {
      await page.keyboard.press('h');
      const shown = await waitForText(page, 'H  --  display this menu', 'help page');
      const expected = native('{enter}{enter}H', '--text').toString('utf8');
      expect(shown === expected, `the page shows:\n${shown}\nnot:\n${expected}`);
      await page.keyboard.press('x');
      await waitForText(page, "Press 'H' for Help Menu", 'main screen after help');
    });

    expect(problems.length === 0, `page errors: ${problems.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(error => {
  console.error(error.stack || error.message);
  process.exit(1);
});
