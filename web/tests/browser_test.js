// The browser edition in real headless chromium, as a user meets it: the first visit asks for
// the display, a reload asks nothing, the paused picture equals the desktop build's pixel for
// pixel, the plot beside it and the trace it saves equal the desktop build's report and trace,
// help, the end and a new start, and the link that asks for the display again.
//
//   node browser_test.js SITE_DIR NATIVE_HEADLESS OUT_DIR
//
// SITE_DIR: the folder scripts/web builds; NATIVE_HEADLESS: the desktop ondrevi2-headless;
// OUT_DIR: where the page's pictures of each step are left. Exits 1 at the first failed check.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve, chromiumOptions} = require('./static_server');

const [siteDir, nativeHeadless, outDir] = process.argv.slice(2);
if (!siteDir || !nativeHeadless || !outDir) {
  console.error('usage: node browser_test.js SITE_DIR NATIVE_HEADLESS OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const kVideoDat = ' 3             2.7 \r\n';  // VGA, the calibration's start value: Enter, Enter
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
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch(chromiumOptions());
  const problems = [];
  try {
    const page = await browser.newPage();
    // Decodes a PNG given as base64 into its RGBA pixels, in the page, for the comparisons.
    await page.evaluateOnNewDocument(() => {
      window.testPngPixels = async base64 => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + base64;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return {width: image.width, height: image.height,
                data: context.getImageData(0, 0, image.width, image.height).data};
      };
    });
    page.on('pageerror', error => problems.push(error.message));
    // What the page saves lands in a folder of its own.
    const downloads = path.join(outDir, 'downloads');
    fs.rmSync(downloads, {recursive: true, force: true});
    fs.mkdirSync(downloads, {recursive: true});
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const downloaded = async (name, timeout = 10000) => {
      const file = path.join(downloads, name);
      const end = Date.now() + timeout;
      while (Date.now() < end) {
        if (fs.existsSync(file) && fs.statSync(file).size > 0) return file;
        await sleep(50);
      }
      throw new Error(`${name} was not downloaded`);
    };
    // The pixels of two PNG pictures compared in the page: their sizes, and how many differ.
    const samePictures = (a, b) => page.evaluate(async (a, b) => {
      const [first, second] = [await testPngPixels(a), await testPngPixels(b)];
      let differing = 0;
      for (let i = 0; i < first.data.length; i++) if (first.data[i] !== second.data[i]) differing++;
      return {sizes: [[first.width, first.height], [second.width, second.height]], differing};
    }, fs.readFileSync(a).toString('base64'), fs.readFileSync(b).toString('base64'));
    await page.setViewport({width: 1280, height: 1000});

    const screenText = () => page.evaluate(
        () => window.Module && Module.calledRun
            ? Module.UTF8ToString(Module._ondrevi2_screen_text()) : '');
    const waitForText = async (wanted, what, timeout = 10000) => {
      const end = Date.now() + timeout;
      let text = '';
      while (Date.now() < end) {
        text = await screenText();
        if (text.includes(wanted)) return text;
        await sleep(20);
      }
      throw new Error(`${what}: "${wanted}" not on the screen; it shows:\n${text}`);
    };
    // Lets the screen the program has drawn reach the canvas.
    const settle = () => page.evaluate(
        () => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const picture = async name => {
      await settle();
      await page.screenshot({path: path.join(outDir, `${name}.png`)});
    };
    const canvasDigest = () => page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let hash = 0;
      for (let i = 0; i < data.length; i += 4) hash = (hash * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) | 0;
      return hash;
    });
    const storedVideoDat = () => page.evaluate(() => new Promise(resolve => {
      const open = indexedDB.open('/ondrevi2');
      open.onerror = () => resolve(null);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/ondrevi2/video.dat');
        get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
        get.onerror = () => resolve(null);
      };
    }));
    // The program goes on only once the browser holds the file, so it is there at once.
    const expectStored = async (wanted, what) => {
      const bytes = await storedVideoDat();
      const text = bytes ? String.fromCharCode(...bytes) : null;
      expect(text === wanted, `${what}: the browser keeps ${JSON.stringify(text)}`);
    };

    await check('the first visit shows the adapter dialog', async () => {
      await page.goto(url);
      const text = await waitForText('Graphics adapter = ', 'first visit');
      expect(text.includes('   CGA = 1     EGA = 2     VGA = 3') && text.includes('Press <ENTER> for VGA.'),
             `not the VGA dialog:\n${text}`);
      await picture('1-first-visit');
    });

    await check('Enter, Enter reaches the animating main screen and keeps video.dat', async () => {
      await page.keyboard.press('Enter');
      await waitForText('Use the + and - keys to control the x dimension.', 'calibration');
      await picture('2-calibration');
      await page.keyboard.press('Enter');
      await waitForText('double pendulum', 'main screen');
      await expectStored(kVideoDat, 'video.dat');
      const first = await canvasDigest();
      await sleep(300);
      expect(first !== await canvasDigest(), 'the canvas does not change: not animating');
      await picture('3-main-screen');
    });

    // The canvas exactly twice the screen, so that each of its pixels is one of the screen's.
    const [areaWidth, areaHeight] = await page.evaluate(() => {
      const area = document.getElementById('screen-area');
      return [area.clientWidth, area.clientHeight];
    });
    await page.setViewport({width: 1280 - areaWidth + 1280, height: 1000 - areaHeight + 960});

    await check('a reload asks nothing', async () => {
      await page.reload();
      const text = await waitForText('double pendulum', 'after the reload');
      expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
      await sleep(500);
    });

    // The desktop build's run with these arguments, in a folder of its own with the page's video.dat.
    const desktopRun = args => {
      const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-web-'));
      fs.writeFileSync(path.join(work, 'video.dat'), kVideoDat);
      execFileSync(nativeHeadless, ['--workdir', work, ...args], {stdio: 'pipe'});
      fs.rmSync(work, {recursive: true});
    };
    // The plot's numbers, as the module leaves them for it (measure/page_feed.h).
    const plotView = () => page.evaluate(() => {
      const view = new Float64Array(Module.HEAPF64.buffer, Module._ondrevi2_measure_view(), 16);
      return {lyapunov: view[2], uncertainty: view[3], fitFrom: view[5], fitTo: view[6],
              horizon: view[7], maxSeparation: view[8]};
    });
    await check('the plot beside the picture shows the fitted growth and then the horizon', async () => {
      const end = Date.now() + 60000;
      while (!Number.isFinite((await plotView()).horizon)) {
        expect(Date.now() < end, 'no horizon after a minute');
        await sleep(50);
      }
      // The fit stands still from the horizon on; the panel shows it at its next redraw.
      const view = await plotView();
      let shown = null;
      for (const stop = Date.now() + 5000; Date.now() < stop; await sleep(50)) {
        shown = await page.evaluate(() => ({
          lyapunov: document.querySelector('#measure [data-number="lyapunov"]').textContent,
          horizon: document.querySelector('#measure [data-number="horizon"]').textContent,
          meaning: document.querySelector('#measure .plot-meaning').textContent,
        }));
        if (shown.horizon !== '\u2013') break;
      }
      expect(shown.lyapunov.startsWith(view.lyapunov.toFixed(2)) && shown.lyapunov.endsWith('per second'),
             `the rate shows "${shown.lyapunov}" for ${view.lyapunov}`);
      expect(shown.horizon === `${view.horizon.toFixed(2)} s`, `the horizon shows "${shown.horizon}"`);
      expect(shown.meaning.includes('no longer predicts'), `the sentence: "${shown.meaning}"`);
      await picture('3b-plot');
    });

    await check('"P" pauses, and the canvas equals the desktop picture of that step', async () => {
      await page.keyboard.press('p');
      const text = await waitForText('integrations', 'pause line');
      const steps = Number(/-- +(\d+) +integrations/.exec(text)[1]);
      await picture('4-paused');
      const png = path.join(outDir, `desktop-paused-${steps}.png`);
      desktopRun(['--keys', `{idle ${steps - 1}}P`, '--screenshot', png]);
      const result = await page.evaluate(async base64 => {
        const image = await testPngPixels(base64);
        const expected = image.data;
        const canvas = document.getElementById('screen');
        const [x, y, width, height] = canvas.dataset.picture.split(',').map(Number);
        const shown = canvas.getContext('2d').getImageData(x, y, width, height).data;
        if (width % image.width || height % image.height) {
          return {error: `picture ${width} x ${height} is no whole multiple of ${image.width} x ${image.height}`};
        }
        const sx = width / image.width, sy = height / image.height;
        let differing = 0, first = null;
        for (let row = 0; row < height; row++) {
          for (let column = 0; column < width; column++) {
            const a = (row * width + column) * 4;
            const b = (Math.floor(row / sy) * image.width + Math.floor(column / sx)) * 4;
            if (shown[a] !== expected[b] || shown[a + 1] !== expected[b + 1] || shown[a + 2] !== expected[b + 2]) {
              differing += 1;
              if (!first) first = {column, row, shown: [shown[a], shown[a + 1], shown[a + 2]],
                                   expected: [expected[b], expected[b + 1], expected[b + 2]]};
            }
          }
        }
        return {differing, first, scale: [sx, sy]};
      }, fs.readFileSync(png).toString('base64'));
      expect(!result.error, result.error);
      expect(result.scale[0] === 2 && result.scale[1] === 2, `scaled ${result.scale}, not 2 x 2`);
      expect(result.differing === 0,
             `${result.differing} pixels differ from ${png}, the first ${JSON.stringify(result.first)}`);
    });

    await check('"save picture" saves the paused picture, the --scale 2 picture of that step', async () => {
      const text = await screenText();
      const steps = Number(/-- +(\d+) +integrations/.exec(text)[1]);
      await page.click('#save-picture');
      const saved = await downloaded('ondrevi2.png');
      const png = path.join(outDir, `desktop-paused-${steps}-scale-2.png`);
      desktopRun(['--keys', `{idle ${steps - 1}}P`, '--scale', '2', '--screenshot', png]);
      const result = await samePictures(saved, png);
      expect(JSON.stringify(result.sizes) === '[[1280,960],[1280,960]]',
             `sizes ${JSON.stringify(result.sizes)}`);
      expect(result.differing === 0, `${result.differing} channel values differ from ${png}`);
      expect(await screenText() === text, 'the button reached the program: the pause ended');
    });

    await check('"download trace" saves the --trace of that run; the plot has its --report\'s numbers', async () => {
      const text = await screenText();
      const steps = Number(/-- +(\d+) +integrations/.exec(text)[1]);
      await page.click('#measure .plot-trace');
      const saved = await downloaded('ondrevi2-trace.csv');
      const trace = path.join(outDir, `desktop-paused-${steps}.csv`);
      const report = path.join(outDir, `desktop-paused-${steps}.json`);
      desktopRun(['--keys', `{idle ${steps - 1}}P`, '--trace', trace, '--report', report]);
      expect(fs.readFileSync(saved).equals(fs.readFileSync(trace)),
             `${saved} differs from ${trace}`);
      const desktop = JSON.parse(fs.readFileSync(report, 'utf8'));
      const view = await plotView();
      const same = {lyapunov: 'lyapunov_per_second', uncertainty: 'lyapunov_uncertainty_per_second',
                    fitFrom: 'fit_from_second', fitTo: 'fit_to_second', horizon: 'horizon_second'};
      for (const [name, field] of Object.entries(same)) {
        expect(view[name] === desktop[field], `${name}: the page has ${view[name]}, --report ${desktop[field]}`);
      }
      expect(view.maxSeparation === Math.fround(desktop.max_separation),
             `largest separation: the page has ${view.maxSeparation}, --report ${desktop.max_separation}`);
      expect(await screenText() === text, 'the button reached the program: the pause ended');
    });

    await check('"H" on the on-screen keys shows the help page', async () => {
      await page.keyboard.press('x');  // goes on from the pause
      await page.click('#toggle-keys');
      await page.evaluate(() => document.querySelector('#keys button[data-key="H"]')
          .dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, cancelable: true})));
      await waitForText('H  --  display this menu', 'help page');
      await picture('5-help');
      await page.click('#toggle-keys');
      await page.keyboard.press('x');  // back to the main screen
      await waitForText("Press 'H' for Help Menu", 'main screen after help');
    });

    await check('"record" twice saves a WebM of the running canvas; the title says meanwhile', async () => {
      await page.click('#record');
      expect(await page.title() === 'Ondrevi2 - recording', `the title is "${await page.title()}"`);
      await sleep(1500);
      await page.click('#record');
      const saved = await downloaded('ondrevi2.webm');
      expect(await page.title() === 'Ondrevi2', `the title is "${await page.title()}" after`);
      const bytes = fs.readFileSync(saved);
      expect(bytes.subarray(0, 4).equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3])),
             'not a WebM (Matroska) file');
      const video = await page.evaluate(async base64 => {
        const element = document.createElement('video');
        element.muted = true;
        element.src = 'data:video/webm;base64,' + base64;
        await new Promise((resolve, reject) => {
          element.onloadeddata = resolve;
          element.onerror = () => reject(new Error('the video does not decode'));
        });
        const canvas = document.getElementById('screen');
        return {size: [element.videoWidth, element.videoHeight], canvas: [canvas.width, canvas.height]};
      }, bytes.toString('base64'));
      expect(JSON.stringify(video.size) === JSON.stringify(video.canvas),
             `the video is ${video.size}, the canvas ${video.canvas}`);
      const text = await waitForText("Press 'H' for Help Menu", 'main screen after recording');
      expect(!text.includes('integrations'), 'the buttons reached the program');
    });

    await check('"E" shows the ended state, and a key starts the program again', async () => {
      await page.keyboard.press('e');
      await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
      await picture('6-ended');
      await page.keyboard.press('Space');
      await page.waitForSelector('#ended[hidden]', {timeout: 5000});
      await sleep(300);
      const text = await waitForText('double pendulum', 'started again');
      expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
      const first = await canvasDigest();
      await sleep(300);
      expect(first !== await canvasDigest(), 'not animating after the new start');
    });

    await check('"ask for the display again" forgets video.dat; Ctrl-C in the dialog ends', async () => {
      await page.click('#ask-display');
      await waitForText('Graphics adapter = ', 'asked again');
      await expectStored(null, 'video.dat after the link');
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
      await picture('7-ctrl-c');
    });

    expect(problems.length === 0, `errors on the page: ${problems.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => console.log('browser test: every check passed'), error => {
  console.error(error.stack || error.message);
  process.exit(1);
});
