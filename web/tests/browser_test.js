// The browser edition in real headless chromium, as a user meets it: the first visit asks for
// the display, a run typed there gives a link that the desktop headless program replays to the
// same screen and picture, the saved picture and the GIF are the window's, a reload asks
// nothing, the paused picture and the help page equal the desktop build's pixel for pixel in
// modes 12, 9, 2 and 3, the plot beside the picture and the trace it saves equal the desktop
// build's report and trace, help, the end and a new start, the link that asks for the display
// again; a second visitor opens the shared link (their video.dat untouched), watches it again,
// leaves it, and is refused damaged links.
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
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {serve, chromiumOptions} = require('./static_server');
const {sleep, check, expect, screenText: screenTextOf, waitForText: waitForTextOn} =
    require('./page_driver');

const [siteDir, nativeHeadless, outDir] = process.argv.slice(2);
if (!siteDir || !nativeHeadless || !outDir) {
  console.error('usage: node browser_test.js SITE_DIR NATIVE_HEADLESS OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const kVideoDat = ' 3             2.7 \r\n';  // VGA, the calibration's start value: Enter, Enter
// The desktop headless program in a scratch folder of its own; the files it wrote, by name.
function headless(args, outputs = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-web-'));
  try {
    execFileSync(path.resolve(nativeHeadless), args, {cwd: work, stdio: 'pipe'});
    return Object.fromEntries(outputs.map(name => [name, fs.readFileSync(path.join(work, name))]));
  } finally {
    fs.rmSync(work, {recursive: true});
  }
}

// A link with a valid check over TEXT (ADAPTER,ASPECT,KEYS), whatever that holds.
function checkedLink(base, text) {
  const check = (zlib.crc32(Buffer.from(text)) >>> 0).toString(16).padStart(8, '0');
  return `${base}#run=${encodeURIComponent(text)},${check}`;
}

// The RGB pixels of an 8-bit RGB PNG as the headless program writes it (no interlace).
function pngRgb(bytes) {
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= 3 ? out[y * stride + x - 3] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const corner = x >= 3 && y > 0 ? out[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      if (filter === 2) predicted = up;
      if (filter === 3) predicted = (left + up) >> 1;
      if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      out[y * stride + x] = (value + predicted) & 0xFF;
    }
  }
  return {width, height, rgb: out};
}
const rgbDigest = rgb => require('crypto').createHash('sha256').update(rgb).digest('hex');

// Grows the viewport of `target` by what the picture lacks until it is `wanted` CSS pixels wide
// and 3/4 of that high (1280 x 960 unless told, twice the VGA screen), at the same device pixel ratio.
async function twiceTheScreen(target, wanted = 1280) {
  for (let attempt = 0; ; attempt++) {
    const [width, height, viewWidth, viewHeight] = await target.evaluate(() => {
      const area = document.getElementById('screen-area').getBoundingClientRect();
      return [area.width, area.height, innerWidth, innerHeight];
    });
    if (width === wanted && height === wanted * 3 / 4) return;
    expect(attempt < 4, `the picture is ${width} x ${height}, not ${wanted} x ${wanted * 3 / 4}`);
    await target.setViewport({...target.viewport(), width: viewWidth + wanted - width,
                              height: viewHeight + wanted * 3 / 4 - height});
  }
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
      // The frames of a GIF given as base64, as a player shows them: each one's RGB pixels as
      // a hexadecimal SHA-256, its size and its duration in hundredths.
      window.testGifFrames = async base64 => {
        const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
        const decoder = new ImageDecoder({data: bytes, type: 'image/gif'});
        await decoder.tracks.ready;
        const count = decoder.tracks.selectedTrack.frameCount;
        const frames = [];
        for (let index = 0; index < count; index++) {
          const {image} = await decoder.decode({frameIndex: index});
          const canvas = document.createElement('canvas');
          canvas.width = image.displayWidth;
          canvas.height = image.displayHeight;
          const context = canvas.getContext('2d');
          context.drawImage(image, 0, 0);
          const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
          const rgb = new Uint8Array(canvas.width * canvas.height * 3);
          for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
            rgb[j] = rgba[i];
            rgb[j + 1] = rgba[i + 1];
            rgb[j + 2] = rgba[i + 2];
          }
          const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', rgb)))
              .map(b => b.toString(16).padStart(2, '0')).join('');
          frames.push({size: [canvas.width, canvas.height], digest,
                       hundredths: Math.round((image.duration || 0) / 10000)});
          image.close();
        }
        decoder.close();
        return frames;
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
        if (fs.existsSync(file) && fs.statSync(file).size > 0) {
          await sleep(100);
          const kept = path.join(outDir, `${Date.now()}-${name}`);
          fs.renameSync(file, kept);
          return kept;
        }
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

    const screenText = () => screenTextOf(page);
    const waitForText = (wanted, what, timeout) => waitForTextOn(page, wanted, what, timeout);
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
    // The bytes of video.dat the browser keeps for page `target`, or null.
    const storedVideoDatOf = target => target.evaluate(() => new Promise(resolve => {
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
    const storedVideoDat = () => storedVideoDatOf(page);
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

    const gifFrames = file => page.evaluate(base64 => testGifFrames(base64),
                                            fs.readFileSync(file).toString('base64'));
    const shareLink = async target => {
      await target.click('#share-run');
      return target.$eval('#share-link', field => field.value);
    };
    let typedLink = '';
    let typedText = '';
    let typedPicture = null;  // the headless --scale 2 picture of the typed run, RGB
    await check('a run typed in the page gives a link the headless program replays to its screen', async () => {
      await sleep(400);
      await page.keyboard.press('5');
      await sleep(400);
      await page.keyboard.press('p');
      typedText = await waitForText('integrations', 'pause line');
      typedLink = await shareLink(page);
      expect(typedLink.startsWith(url + '#run=vga,ask,') && typedLink.includes('%7Benter%7D') &&
             /%7Bidle%20\d+%7D5%7Bidle%20\d+%7Dp/.test(typedLink), `the link: ${typedLink}`);
      console.log(`# the link of the typed run, ${typedLink.length - url.length} characters after the address: ${typedLink}`);
      const replay = headless(['--run', typedLink, '--text', 'run.txt', '--scale', '2',
                               '--screenshot', 'run.png'], ['run.txt', 'run.png']);
      expect(replay['run.txt'].toString() === typedText,
             `the headless replay shows\n${replay['run.txt']}\nthe page\n${typedText}`);
      fs.writeFileSync(path.join(outDir, 'typed-run-scale-2.png'), replay['run.png']);
      typedPicture = pngRgb(replay['run.png']);
      await page.click('#save-picture');
      const saved = await downloaded('ondrevi2.png');
      const result = await samePictures(saved, path.join(outDir, 'typed-run-scale-2.png'));
      expect(JSON.stringify(result.sizes) === '[[1280,960],[1280,960]]',
             `sizes ${JSON.stringify(result.sizes)} (the page shows it at ${await page.$eval('#screen', c => c.dataset.picture)})`);
      expect(result.differing === 0, `${result.differing} channel values differ from the headless picture`);
    });

    await check('"record" of the paused screen is a still GIF, and stopped at once a GIF of one frame', async () => {
      await page.click('#record');
      expect(await page.title() === 'Ondrevi2 - recording', `the title is "${await page.title()}"`);
      await sleep(600);
      await page.click('#record');
      const still = await gifFrames(await downloaded('ondrevi2.gif'));
      expect(await page.title() === 'Ondrevi2', `the title is "${await page.title()}" after`);
      expect(still.length === 1 && still[0].hundredths >= 50,
             `the still GIF: ${JSON.stringify(still.map(f => f.hundredths))}`);
      expect(JSON.stringify(still[0].size) === '[1280,960]', `its size ${still[0].size}`);
      expect(still[0].digest === rgbDigest(typedPicture.rgb), 'its picture is not the run\'s');
      await page.evaluate(() => {
        document.getElementById('record').click();
        document.getElementById('record').click();
      });
      const instant = await gifFrames(await downloaded('ondrevi2.gif'));
      expect(instant.length === 1 && instant[0].digest === rgbDigest(typedPicture.rgb),
             `the instant GIF has ${instant.length} frames`);
      expect(await screenText() === typedText, 'the buttons reached the program: the pause ended');
      await page.keyboard.press('x');
    });

    // The picture exactly twice the screen, as the desktop's --scale 2 pictures.
    await twiceTheScreen(page);

    await check('a reload asks nothing', async () => {
      await page.reload();
      const text = await waitForText('double pendulum', 'after the reload');
      expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
      await sleep(500);
    });

    // The desktop build's run with these arguments, in a folder of its own with video.dat `dat`.
    const desktopRun = (args, dat = kVideoDat) => {
      const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-web-'));
      fs.writeFileSync(path.join(work, 'video.dat'), dat);
      execFileSync(nativeHeadless, ['--workdir', work, ...args], {stdio: 'pipe'});
      fs.rmSync(work, {recursive: true});
    };
    // The desktop program's --scale 2 picture after `keys` with video.dat `dat`, as a PNG.
    const desktopPicture = (name, keys, dat = kVideoDat, adapter = 'vga') => {
      const png = path.join(outDir, `desktop-${name}.png`);
      desktopRun(['--adapter', adapter, '--keys', keys, '--scale', '2', '--screenshot', png], dat);
      return png;
    };
    // The picture as page `target` shows it, as PNG files `name` in the output folder: a
    // screenshot of the canvas's picture, so that the browser's own enlargement of the canvas
    // (whole pixels repeated, image-rendering: pixelated) is part of what is compared. The page
    // may place the picture a fraction of a device pixel down (the text above it), and the
    // browser then draws it from the device pixel above or below: one file for each.
    const shownPictures = async (target, name) => {
      await target.evaluate(
          () => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const {box, ratio} = await target.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const [x, y, width, height] = canvas.dataset.picture.split(',').map(Number);
        const [across, down] = [box.width / canvas.width, box.height / canvas.height];
        return {box: {x: box.x + x * across, y: box.y + y * down, width: width * across, height: height * down},
                ratio: devicePixelRatio};
      });
      const [width, height] = [box.width * ratio, box.height * ratio];
      expect(Number.isInteger(width) && Number.isInteger(height),
             `the picture is ${box.width} x ${box.height} at ${ratio} device pixels to the pixel`);
      const near = value => [...new Set([Math.floor(value * ratio), Math.ceil(value * ratio)])];
      const [xs, ys] = [near(box.x), near(box.y)];
      // Puppeteer takes screenshots at whole page pixels: one around every candidate, cut.
      const around = {x: Math.floor(xs[0] / ratio), y: Math.floor(ys[0] / ratio)};
      around.width = Math.ceil((xs.at(-1) + width) / ratio) - around.x;
      around.height = Math.ceil((ys.at(-1) + height) / ratio) - around.y;
      const shot = await target.screenshot({clip: around, captureBeyondViewport: false, encoding: 'base64'});
      const files = [];
      for (const x of xs) {
        for (const y of ys) {
          const cut = await page.evaluate(async (base64, x, y, width, height) => {
            const image = new Image();
            image.src = 'data:image/png;base64,' + base64;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
            canvas.getContext('2d').drawImage(image, -x, -y);
            return canvas.toDataURL('image/png').split(',')[1];
          }, shot, x - around.x * ratio, y - around.y * ratio, width, height);
          files.push(path.join(outDir, `shown-${name}${files.length ? `-${files.length}` : ''}.png`));
          fs.writeFileSync(files.at(-1), Buffer.from(cut, 'base64'));
        }
      }
      return files;
    };
    // What page `target` shows must be the PNG's picture, pixel for pixel.
    const expectShown = async (target, name, png) => {
      const results = [];
      for (const file of await shownPictures(target, name)) results.push(await samePictures(file, png));
      const result = results.find(r => r.differing === 0) || results[0];
      expect(JSON.stringify(result.sizes[0]) === JSON.stringify(result.sizes[1]),
             `the page shows ${result.sizes[0].join(' x ')}, the picture is ${result.sizes[1].join(' x ')}`);
      expect(result.differing === 0, `${result.differing} channel values differ from ${png}`);
    };
    const canvasSize = target => target.$eval('#screen', canvas => `${canvas.width} x ${canvas.height}`);
    // The plot's numbers, as the module leaves them for it (measure/page_feed.h).
    const plotView = () => page.evaluate(() => {
      const view = new Float64Array(Module.HEAPF64.buffer, Module._ondrevi2_measure_view(), 16);
      return {lyapunov: view[2], uncertainty: view[3], fitFrom: view[5], fitTo: view[6],
              horizon: view[7], maxSeparation: view[8], exponent: view[14],
              exponentUncertainty: view[15]};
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
      expect(shown.lyapunov.startsWith(view.lyapunov.toFixed(2)) && shown.lyapunov.endsWith(' /s'),
             `the rate shows "${shown.lyapunov}" for ${view.lyapunov}`);
      expect(shown.horizon === `${view.horizon.toFixed(2)} s`, `the horizon shows "${shown.horizon}"`);
      expect(shown.meaning.includes('no longer predicts'), `the sentence: "${shown.meaning}"`);
      await picture('3b-plot');
    });

    // Pauses and returns the step count the pause line shows.
    const pause = async () => {
      await page.keyboard.press('p');
      const text = await waitForText('integrations', 'pause line');
      return Number(/-- +(\d+) +integrations/.exec(text)[1]);
    };

    await check('"P" pauses, and the page shows the desktop picture of that step', async () => {
      const steps = await pause();
      await picture('4-paused');
      await expectShown(page, `paused-${steps}`, desktopPicture(`paused-${steps}`, `{idle ${steps - 1}}P`));
    });

    await check('"save picture" saves the paused picture, the --scale 2 picture of that step', async () => {
      const text = await screenText();
      const steps = Number(/-- +(\d+) +integrations/.exec(text)[1]);
      await page.click('#save-picture');
      const saved = await downloaded('ondrevi2.png');
      const png = desktopPicture(`paused-${steps}`, `{idle ${steps - 1}}P`);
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
      const same = {lyapunov: 'parting_rate_per_second',
                    uncertainty: 'parting_rate_uncertainty_per_second',
                    exponent: 'lyapunov_per_second',
                    exponentUncertainty: 'lyapunov_uncertainty_per_second',
                    fitFrom: 'fit_from_second', fitTo: 'fit_to_second', horizon: 'horizon_second'};
      for (const [name, field] of Object.entries(same)) {
        // The report writes null where the view holds NaN (not measured yet).
        const shown = Number.isNaN(view[name]) ? null : view[name];
        expect(shown === desktop[field], `${name}: the page has ${view[name]}, --report ${desktop[field]}`);
      }
      expect(view.maxSeparation === Math.fround(desktop.max_separation),
             `largest separation: the page has ${view.maxSeparation}, --report ${desktop.max_separation}`);
      expect(await screenText() === text, 'the button reached the program: the pause ended');
    });

    await check('"H" on the on-screen keys shows the help page', async () => {
      await page.keyboard.press('x');  // goes on from the pause
      await page.click('#toggle-keys');
      await page.evaluate(() => document.querySelector('.keypad button[data-key="H"]')
          .dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, cancelable: true})));
      await waitForText('H  --  display this menu', 'help page');
      await picture('5-help');
      await page.click('#toggle-keys');
      await page.keyboard.press('x');  // back to the main screen
      await waitForText("Press 'H' for Help Menu", 'main screen after help');
    });

    await check('"record" saves a GIF of the animation, every frame a picture of the run', async () => {
      await page.click('#record');
      await sleep(1000);
      await page.keyboard.press('p');
      const text = await waitForText('integrations', 'pause line');
      await sleep(300);
      await page.click('#record');
      const frames = await gifFrames(await downloaded('ondrevi2.gif'));
      const link = await shareLink(page);
      const steps = Number(/-- +(\d+) +integrations/.exec(text)[1]);
      const total = frames.reduce((sum, frame) => sum + frame.hundredths, 0);
      const held = frames[frames.length - 1].hundredths;
      console.log(`# the GIF of ${frames.length} frames, ${total} hundredths (the pause ${held}), up to step ${steps}`);
      expect(frames.length >= 20 && total - held >= 100 && total - held <= 400,
             `${frames.length} frames in ${total - held} hundredths before the pause for about 1 s`);
      // Stopped in the pause, the GIF holds the paused screen two seconds before it loops.
      expect(held >= 200, `the paused screen is held for ${held} hundredths`);
      // Each frame is the run's screen at some frame, in order, and the last is the pause.
      const pictures = new Map();
      const paused = headless(['--run', link, '--scale', '2', '--screenshot', 'end.png'], ['end.png']);
      pictures.set(rgbDigest(pngRgb(paused['end.png']).rgb), steps + 1);
      for (let frame = Math.max(1, steps - 150); frame <= steps; frame++) {
        const shot = headless(['--run', link, '--frames', String(frame), '--scale', '2',
                               '--screenshot', 'frame.png'], ['frame.png']);
        pictures.set(rgbDigest(pngRgb(shot['frame.png']).rgb), frame);
      }
      let previous = 0;
      for (const [index, frame] of frames.entries()) {
        const at = pictures.get(frame.digest);
        expect(at !== undefined, `GIF frame ${index} is no picture of the run's last 150 frames`);
        expect(at >= previous, `GIF frame ${index} shows frame ${at}, after frame ${previous}`);
        previous = at;
      }
      expect(previous === steps + 1, 'the last GIF frame is not the paused screen');
      await page.keyboard.press('x');
    });

    await check('"record" as MP4 where the browser encodes H.264: a video of 1280 x 960 with a duration', async () => {
      const offered = await page.$$eval('#record-format option', options => options.map(o => o.value));
      if (!offered.includes('mp4')) {
        console.log('# no MP4: this browser has no H.264 encoder');
        return;
      }
      await page.select('#record-format', 'mp4');
      await page.click('#record');
      await sleep(1000);
      await page.click('#record');
      const bytes = fs.readFileSync(await downloaded('ondrevi2.mp4', 20000));
      expect(bytes.toString('latin1', 4, 8) === 'ftyp', 'not an MP4 file');
      const video = await page.evaluate(async base64 => {
        const element = document.createElement('video');
        element.muted = true;
        element.src = 'data:video/mp4;base64,' + base64;
        await new Promise((resolve, reject) => {
          element.onloadedmetadata = resolve;
          element.onerror = () => reject(new Error('the video does not load'));
        });
        return {size: [element.videoWidth, element.videoHeight], duration: element.duration};
      }, bytes.toString('base64'));
      console.log(`# the MP4: ${bytes.length} bytes, ${JSON.stringify(video)}`);
      expect(JSON.stringify(video.size) === '[1280,960]', `the video is ${video.size}`);
      expect(video.duration > 0.7 && video.duration < 3, `its duration is ${video.duration} s`);
      await page.select('#record-format', 'gif');
      await waitForText("Press 'H' for Help Menu", 'main screen after recording');
    });

    // video.dat as the browser keeps it, changed before a reload (the page's storage is read at
    // the start).
    const storeVideoDat = text => page.evaluate(text => new Promise((resolve, reject) => {
      const open = indexedDB.open('/ondrevi2');
      open.onerror = () => reject(new Error('no storage'));
      open.onsuccess = () => {
        const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const key = '/ondrevi2/video.dat';
        const get = store.get(key);
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = Uint8Array.from(text, c => c.charCodeAt(0));
          entry.timestamp = new Date();
          const put = store.put(entry, key);
          put.onsuccess = () => resolve();
          put.onerror = () => reject(put.error);
        };
      };
    }), text);

    // The canvas holds the screen's pixels once along an axis that 1280 x 960 repeats them whole
    // on, else the picture's own.
    const modes = [
      {mode: 12, dat: kVideoDat, adapter: 'vga', canvas: '640 x 480'},
      {mode: 9, dat: ' 2             1.9 \r\n', adapter: 'vga', canvas: '640 x 960'},
      {mode: 2, dat: ' 1             2.3 \r\n', adapter: 'vga', canvas: '640 x 960'},
      {mode: 3, dat: ' 4             3.1 \r\n', adapter: 'hercules', canvas: '1280 x 960'},
    ];
    for (const {mode, dat, adapter, canvas} of modes) {
      await check(`mode ${mode}: the page shows the desktop pictures of the paused screen and the help page`, async () => {
        await storeVideoDat(dat);
        await page.reload();
        await waitForText('double pendulum', `mode ${mode}`);
        await sleep(300);
        const steps = await pause();
        expect(await canvasSize(page) === canvas, `mode ${mode}: the canvas is ${await canvasSize(page)}`);
        await expectShown(page, `mode-${mode}-paused-${steps}`,
                          desktopPicture(`mode-${mode}-paused-${steps}`, `{idle ${steps - 1}}P`, dat, adapter));
        await page.keyboard.press('x');
        await page.keyboard.press('h');
        await waitForText('H  --  display this menu', `mode ${mode}: help page`);
        await picture(`mode-${mode}-help`);
        await expectShown(page, `mode-${mode}-help`, desktopPicture(`mode-${mode}-help`, '{idle 5}H', dat, adapter));
        await page.keyboard.press('x');
        await waitForText("Press 'H' for Help Menu", `mode ${mode}: main screen after help`);
      });
    }
    await storeVideoDat(kVideoDat);
    await page.reload();
    await waitForText('double pendulum', 'VGA again');

    // A phone's or a laptop's display: the picture 640 x 480 of the page's pixels, 1280 x 960
    // device pixels, the canvas the screen's own pixels, repeated by the browser.
    await check('at two device pixels to the pixel the page shows the desktop picture, repeated by the browser', async () => {
      const viewport = page.viewport();
      await page.setViewport({...viewport, deviceScaleFactor: 2});
      await page.reload();
      await waitForText('double pendulum', 'two device pixels to the pixel');
      await twiceTheScreen(page, 640);
      await sleep(300);
      const steps = await pause();
      expect(await canvasSize(page) === '640 x 480', `the canvas is ${await canvasSize(page)}`);
      await expectShown(page, `ratio-2-paused-${steps}`, desktopPicture(`paused-${steps}`, `{idle ${steps - 1}}P`));
      await page.setViewport(viewport);
      await page.reload();
      await waitForText('double pendulum', 'one device pixel to the pixel again');
      await twiceTheScreen(page);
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

    // A second browser profile: a visitor with a video.dat of their own opens the link.
    const visitor = await browser.createBrowserContext();
    const other = await visitor.newPage();
    other.on('pageerror', error => problems.push(error.message));
    await other.setViewport({width: 1280, height: 1000});
    const otherText = () => screenTextOf(other);
    const otherWaitFor = (wanted, what) => waitForTextOn(other, wanted, what, 15000);
    const otherStored = async () => {
      const bytes = await storedVideoDatOf(other);
      return bytes ? String.fromCharCode(...bytes) : null;
    };
    const lineState = () => other.$eval('#shared-run', line => line.hidden ? 'hidden' : line.dataset.state);
    const awaitLine = async (wanted, timeout = 15000) => {
      const end = Date.now() + timeout;
      while (Date.now() < end && await lineState() !== wanted) await sleep(20);
      expect(await lineState() === wanted, `the shared run's line is ${await lineState()}, not ${wanted}`);
    };
    let visitorsVideoDat = null;
    await check('the link opened by another visitor plays to the same paused frame; their video.dat stays', async () => {
      await other.goto(url);
      await otherWaitFor('Graphics adapter = ', 'the visitor\'s first visit');
      await twiceTheScreen(other);
      await other.keyboard.press('Enter');
      await otherWaitFor('Use the + and - keys', 'calibration');
      for (const key of ['+', '+', '+']) await other.keyboard.press(key);
      await other.keyboard.press('Enter');
      await otherWaitFor('double pendulum', 'the visitor\'s main screen');
      visitorsVideoDat = await otherStored();
      expect(visitorsVideoDat && visitorsVideoDat !== kVideoDat, `the visitor keeps ${JSON.stringify(visitorsVideoDat)}`);
      await other.goto('about:blank');
      await other.goto(typedLink);
      await awaitLine('played');
      const text = await otherWaitFor('integrations', 'the shared run');
      expect(text === typedText, `the shared run shows\n${text}\nnot\n${typedText}`);
      // The line takes room from the picture: the page made so much larger that it is 2 x again.
      await twiceTheScreen(other);
      await sleep(300);
      await expectShown(other, 'shared-run', path.join(outDir, 'typed-run-scale-2.png'));
      await other.screenshot({path: path.join(outDir, '8-shared-run.png')});
      expect(await otherStored() === visitorsVideoDat, `the visitor's video.dat is now ${JSON.stringify(await otherStored())}`);
    });

    await check('"watch again" plays it again to that frame; "leave" gives the visitor their own program', async () => {
      await other.keyboard.press('x');  // the keys are the visitor's
      await sleep(300);
      expect(!(await otherText()).includes('integrations'), 'the visitor\'s key did not end the pause');
      await other.click('#shared-run button:nth-of-type(1)');
      await awaitLine('playing', 5000);
      await awaitLine('played');
      expect(await otherWaitFor('integrations', 'watched again') === typedText, 'watched again: another screen');
      await other.click('#shared-run button:nth-of-type(2)');
      const text = await otherWaitFor('double pendulum', 'left');
      expect(!text.includes('Graphics adapter'), `asked for the adapter after leaving:\n${text}`);
      expect(await lineState() === 'hidden', 'the line stays after leaving');
      expect(!(await other.evaluate(() => location.hash)), 'the address still holds the run');
      expect(await otherStored() === visitorsVideoDat, 'the visitor\'s video.dat changed');
    });

    await check('damaged links are refused with a message naming what is wrong, never played', async () => {
      const cases = [
        [typedLink.slice(0, -4), 'the link is cut short or altered: it does not end in its check'],
        [typedLink.slice(0, typedLink.indexOf('%7D') + 2), 'the link is cut short: it ends inside an escape'],
        [url + '#run=vga,2.7,%ZZ,00000000', 'bad escape "%ZZ" at character 9 of the run'],
        [checkedLink(url, 'mda,2.7,P'), 'unknown adapter "mda" (vga, ega, cga, hercules or none)'],
        [checkedLink(url, 'vga,2.7,{idle 5}{entr}'), 'keys: unknown key name "{entr}" at byte 9'],
        [checkedLink(url, 'vga,2.7,P{idle 5183999}P'),
          'the run is too long to replay: more than 5184000 polls, what a day\'s run makes at 60 a second'],
      ];
      const megabyte = url + '#run=vga,2.7,' + 'C'.repeat(1 << 20) + ',00000000';
      cases.push([megabyte, `the link is too long: ${megabyte.length} characters, at most 200704`]);
      for (const [link, message] of cases) {
        await other.goto('about:blank');
        await other.goto(link);
        await awaitLine('refused');
        const said = await other.$eval('#shared-run span', span => span.textContent);
        expect(said === `This link's run cannot be played: ${message}.`, `for ${link.slice(0, 80)}: ${said}`);
        const text = await otherWaitFor('double pendulum', 'the visitor\'s own program');
        expect(!text.includes('Graphics adapter'), 'not the visitor\'s own program');
      }
      await other.screenshot({path: path.join(outDir, '9-refused-link.png')});
      expect(await otherStored() === visitorsVideoDat, 'the visitor\'s video.dat changed');
    });
    await visitor.close();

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
