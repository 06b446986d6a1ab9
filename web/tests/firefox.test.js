// The browser edition in headless firefox-esr, the other browser a class may have: the first run
// reaches the animating main screen, a paused frame is the desktop's picture of that step, pixel
// for pixel, the help page reads as the desktop program's, and where firefox encodes H.264 (with
// Debian's libavcodec, which the ffmpeg package brings) an MP4 recording is a sound video.
// FIREFOX names the browser (default /usr/bin/firefox-esr).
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
// animating main screen after the first run's Enter, Enter; `whole` the whole page, its buttons.
async function mainScreen(whole = false) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport({width: 1280, height: 960});
  await page.goto(`${site.url}index.html${whole ? '' : '?embed'}`);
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

test('"record" as MP4 where firefox encodes H.264: a sound video', async t => {
  const {page, close} = await mainScreen(true);
  const offered = await page.$$eval('#record-format option', options => options.map(o => o.value));
  if (!offered.includes('mp4')) {
    t.skip('no MP4: this firefox has no H.264 encoder (Debian\'s libavcodec, of the ffmpeg package, gives it one)');
    await close();
    return;
  }
  // The file the page saves, taken from its download link.
  await page.evaluate(() => {
    window.testSaved = null;
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) return click.call(this);
      window.testSaved = fetch(this.href).then(answer => answer.arrayBuffer())
          .then(buffer => ({name: this.download, bytes: Array.from(new Uint8Array(buffer))}));
    };
  });
  await page.select('#record-format', 'mp4');
  await page.click('#record');
  await d.waitFor(() => page.$eval('#record', button => button.dataset.state === 'recording'), 'the recording did not start');
  await d.framesPass(page, 70);  // about 1.2 s of the animation
  await page.click('#record');
  await d.waitFor(() => page.evaluate(() => window.testSaved !== null), 'nothing was saved',
                  {timeout: 20000, shown: () => page.$eval('#capture-note', note => note.textContent)});
  const saved = await page.evaluate(() => window.testSaved);
  expect(saved.name === 'ondrevi2.mp4', `the page saved ${saved.name}`);
  const bytes = Buffer.from(saved.bytes);
  const file = `${d.config.out}/firefox-recording.mp4`;
  require('node:fs').writeFileSync(file, bytes);
  expect(bytes.toString('latin1', 4, 8) === 'ftyp', 'not an MP4 file');
  console.log(`# firefox's MP4, ${bytes.length} bytes: ${d.expectSoundMp4(bytes, file)}`);
  const video = await d.videoMetadata(page, bytes);
  expect(JSON.stringify(video.size) === '[1280,960]', `the video is ${video.size}`);
  expect(video.duration > 0.7 && video.duration < 3, `its duration is ${video.duration} s`);
  await close();
});
