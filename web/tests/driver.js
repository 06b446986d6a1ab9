// What the browser tests share: where the site and the desktop program are, one static server,
// the browsers, a fresh page per test, waits on conditions, the program's screen and storage, the
// desktop program's runs and pictures, and PNG decoding (pngjs). Each test file runs alone:
//
//   node --test web/tests/NAME.test.js
//
// ONDREVI2_SITE (default build-web-test/site), ONDREVI2_HEADLESS (default build/ondrevi2-headless),
// ONDREVI2_MAP (default build/ondrevi2-map: the Explore view's test makes maps with it) and
// ONDREVI2_TEST_OUT (default a new folder under the system's temporary folder) say where.
'use strict';
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync, spawnSync} = require('node:child_process');
const {PNG} = require('pngjs');
const {after, before} = require('node:test');
const puppeteer = require('puppeteer-core');
const staticServer = require('./static_server');

const kRoot = path.resolve(__dirname, '../..');
const config = {
  site: path.resolve(process.env.ONDREVI2_SITE || path.join(kRoot, 'build-web-test/site')),
  headless: path.resolve(process.env.ONDREVI2_HEADLESS || path.join(kRoot, 'build/ondrevi2-headless')),
  map: path.resolve(process.env.ONDREVI2_MAP || path.join(kRoot, 'build/ondrevi2-map')),
  out: process.env.ONDREVI2_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-browser-')),
};
fs.mkdirSync(config.out, {recursive: true});
for (const [what, file] of [['the site', path.join(config.site, 'index.html')], ['the desktop program', config.headless]]) {
  if (!fs.existsSync(file)) throw new Error(`${what} is not built: no ${file} (scripts/web --test builds both)`);
}

// VGA with the calibration's start value, as a first run's Enter, Enter writes it.
const kVideoDat = ' 3             2.7 \r\n';

// The five screens a class has: a desktop, tablets and phones both ways (touch where they have it).
const kFiveScreens = Object.freeze([
  {name: 'desktop-1280x800', width: 1280, height: 800, touch: false},
  {name: 'tablet-portrait-768x1024', width: 768, height: 1024, touch: true},
  {name: 'tablet-landscape-1024x768', width: 1024, height: 768, touch: true},
  {name: 'phone-portrait-390x844', width: 390, height: 844, touch: true},
  {name: 'phone-landscape-844x390', width: 844, height: 390, touch: true},
]);

const expect = (condition, message) => assert.ok(condition, message);

// ---- The server ----

// Serves `folder` as a static host does (static_server.js: folders answered properly), `headers`
// with every answer. Resolves to {url, origin, port, close()}.
async function serve(folder, headers = {}) {
  const server = await staticServer.serve(folder, headers);
  const port = server.address().port;
  return {port, origin: `http://127.0.0.1:${port}`, url: `http://127.0.0.1:${port}/`,
          close: () => new Promise(done => server.close(done))};
}

// ---- Browsers and pages ----

// Debian's chromium headless, quiet and alone (CHROMIUM names another).
const chromium = () => puppeteer.launch(staticServer.chromiumOptions());

// The site served and a chromium for the tests of one file: opened before its first test and
// handed to `take`, closed after its last.
function withSiteAndChromium(take) {
  let opened = null;
  before(async () => {
    opened = {site: await serve(config.site), browser: await chromium()};
    take(opened);
  });
  after(async () => {
    await opened.browser.close();
    await opened.site.close();
  });
}
// Headless firefox-esr (FIREFOX names another). It keeps one profile for the browser.
const firefox = () => puppeteer.launch({
  browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true});

// A page in a browser context of its own (storage of its own); the page's errors are collected
// and `close()` fails on any.
async function freshPage(browser, viewport = {width: 1280, height: 800}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport(viewport);
  return {context, page, problems, close: async () => {
    await context.close();
    expect(problems.length === 0, `errors on the page: ${problems.join('; ')}`);
  }};
}

// Resolves once `condition()` (awaited) is truthy, to its value; fails after `timeout` ms with
// `what` and, when given, what `shown()` says then.
async function waitFor(condition, what, {timeout = 10000, every = 20, shown} = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}${shown ? `: ${await shown()}` : ''}`);
    await new Promise(resolve => setTimeout(resolve, every));
  }
}

// For what needs time itself to pass (a recording of some length, keys paced as a person types):
// not a wait for something to happen.
const lasting = ms => new Promise(resolve => setTimeout(resolve, ms));

// Resolves after `count` of the browser's animation frames in `frame` (2: the layout and what the
// program drew have reached the screen). The program polls its keys at each, so a key it was
// given has been read by then.
const settle = (frame, count = 2) => frame.evaluate(count => new Promise(resolve => {
  const next = left => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
  next(count);
}), count);

// ---- The program on a page (or a frame) ----

// The screen as the program's own reader gives it ('' before the program runs).
function screenText(frame) {
  return frame.evaluate(() => window.Module && window.Module.calledRun
      ? window.Module.UTF8ToString(window.Module._ondrevi2_screen_text()) : '');
}

async function waitForText(frame, wanted, what, timeout = 10000) {
  let text = '';
  await waitFor(async () => (text = await screenText(frame)).includes(wanted),
                `${what}: "${wanted}" not on the screen`, {timeout, shown: () => `it shows:\n${text}`});
  return text;
}

// Resolves once the program has drawn `count` more frames (its measure view counts them): time
// in which a key given to it would have been read.
async function framesPass(frame, count) {
  const drawn = () => frame.evaluate(() => window.Module && window.Module._ondrevi2_measure_view
      ? new Float64Array(window.Module.HEAPF64.buffer, window.Module._ondrevi2_measure_view(), 1)[0] : 0);
  const from = await drawn();
  await waitFor(async () => await drawn() >= from + count, `the program did not draw ${count} frames`);
}

// A hash of the canvas's pixels: it changes while the program animates.
function canvasDigest(frame) {
  return frame.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0;
    for (let i = 0; i < data.length; i += 4) hash = (hash * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) | 0;
    return hash;
  });
}

async function expectAnimating(frame, what) {
  const first = await canvasDigest(frame);
  await waitFor(async () => await canvasDigest(frame) !== first, `${what}: the canvas does not change`,
                {timeout: 3000});
}

// The first run's questions typed on `page`: the adapter as `adapter` ('' takes the one found,
// VGA), the ring left as it is; resolves to the main screen's text once it shows in `frame`
// (the page, or the frame of it the program runs in).
async function firstRunToMainScreen(page, adapter = '', frame = page) {
  await waitForText(frame, 'Graphics adapter = ', 'first visit');
  if (adapter) await page.keyboard.type(adapter);
  await page.keyboard.press('Enter');
  await waitForText(frame, 'Use the + and - keys to control the x dimension.', 'calibration');
  await page.keyboard.press('Enter');
  return waitForText(frame, 'double pendulum', 'main screen');
}

// The page's messages in language `tag` (web/i18n/TAG.json).
const catalogue = tag => JSON.parse(fs.readFileSync(path.join(kRoot, 'web/i18n', `${tag}.json`), 'utf8'));

// Resolves once `predicate(...args)`, run in `frame`, holds; fails with `what` after 10 s.
function waitIn(frame, what, predicate, ...args) {
  return waitFor(() => frame.evaluate(predicate, ...args), `${what}: not within 10 s`);
}

// Pauses (P) and resolves to the step count the pause line shows.
async function pause(page) {
  await page.keyboard.press('p');
  const text = await waitForText(page, 'integrations', 'pause line');
  return Number(/-- +(\d+) +integrations/.exec(text)[1]);
}

// The plot takes the program's points and draws them: its canvas has its size, and pixels other
// than its background.
async function expectPlotting(page, what) {
  const plotted = await page.waitForFunction(() => {
    const view = new Float64Array(window.Module.HEAPF64.buffer, window.Module._ondrevi2_measure_view(), 1);
    const canvas = document.querySelector('#measure .plot-data');
    if (view[0] < 30 || canvas.width < 100) return false;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 0) return true;
    return false;
  }, {timeout: 5000}).catch(() => null);
  expect(plotted !== null, `${what}: the plot draws nothing`);
}

// ---- The browser's storage of the page ----

// The text of video.dat the browser keeps for the page, or null.
function storedVideoDat(page) {
  return page.evaluate(() => new Promise(resolve => {
    const open = indexedDB.open('/ondrevi2');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/ondrevi2/video.dat');
      get.onsuccess = () => resolve(get.result ? String.fromCharCode(...get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }));
}

// video.dat as the browser keeps it, changed before a reload (the page's storage is read at the
// start).
function storeVideoDat(page, text) {
  return page.evaluate(text => new Promise((resolve, reject) => {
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
}

// ---- The desktop program ----

// The desktop headless program in a scratch folder of its own, with video.dat `dat` (none when
// null); the files it wrote, by name.
function headless(args, outputs = [], dat = null) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-web-'));
  try {
    const folder = [];
    if (dat !== null) {
      fs.writeFileSync(path.join(work, 'video.dat'), dat);
      folder.push('--workdir', work);
    }
    execFileSync(config.headless, [...folder, ...args], {cwd: work, stdio: 'pipe'});
    return Object.fromEntries(outputs.map(name => [name, fs.readFileSync(path.join(work, name))]));
  } finally {
    fs.rmSync(work, {recursive: true});
  }
}

// The desktop program's screen as text after `keys`, from a run with video.dat `dat`.
function desktopText(keys, dat = kVideoDat) {
  return headless(['--keys', keys, '--text', 'screen.txt'], ['screen.txt'], dat)['screen.txt'].toString('utf8');
}

// The desktop program's --scale 2 picture after `keys` with video.dat `dat`, as a PNG file in
// the output folder.
function desktopPicture(name, keys, dat = kVideoDat, adapter = 'vga') {
  const png = path.join(config.out, `desktop-${name}.png`);
  fs.writeFileSync(png, headless(['--adapter', adapter, '--keys', keys, '--scale', '2', '--screenshot', 'shot.png'],
                                 ['shot.png'], dat)['shot.png']);
  return png;
}

// A link with a valid check over TEXT (ADAPTER,ASPECT,KEYS), whatever that holds.
function checkedLink(base, text) {
  const check = (zlib.crc32(Buffer.from(text)) >>> 0).toString(16).padStart(8, '0');
  return `${base}#run=${encodeURIComponent(text)},${check}`;
}

// ---- Pictures ----

// A PNG (a file or its bytes) as {width, height, data}: RGBA bytes.
function readPng(file) {
  return PNG.sync.read(Buffer.isBuffer(file) ? file : fs.readFileSync(file));
}

// The SHA-256 of a picture's RGB bytes (its RGBA `data`), as the GIF frames are named.
function rgbDigest(picture) {
  const rgb = Buffer.alloc(picture.width * picture.height * 3);
  for (let i = 0, j = 0; i < picture.data.length; i += 4, j += 3) {
    rgb[j] = picture.data[i];
    rgb[j + 1] = picture.data[i + 1];
    rgb[j + 2] = picture.data[i + 2];
  }
  return crypto.createHash('sha256').update(rgb).digest('hex');
}

// Two PNG pictures compared: their sizes, and how many channel values differ.
function comparePictures(a, b) {
  const [first, second] = [readPng(a), readPng(b)];
  let differing = 0;
  if (first.data.length === second.data.length) {
    for (let i = 0; i < first.data.length; i++) if (first.data[i] !== second.data[i]) differing++;
  } else {
    differing = Infinity;
  }
  return {sizes: [[first.width, first.height], [second.width, second.height]], differing};
}

// Grows the viewport of `page` by what the picture lacks until it is `wanted` CSS pixels wide
// and 3/4 of that high (1280 x 960 unless told, twice the VGA screen), at the same device pixel
// ratio.
async function twiceTheScreen(page, wanted = 1280) {
  for (let attempt = 0; ; attempt++) {
    const [width, height, viewWidth, viewHeight] = await page.evaluate(() => {
      const area = document.getElementById('screen-area').getBoundingClientRect();
      return [area.width, area.height, innerWidth, innerHeight];
    });
    if (width === wanted && height === wanted * 3 / 4) return;
    expect(attempt < 4, `the picture is ${width} x ${height}, not ${wanted} x ${wanted * 3 / 4}`);
    await page.setViewport({...page.viewport(), width: viewWidth + wanted - width,
                            height: viewHeight + wanted * 3 / 4 - height});
  }
}

// The picture as `page` shows it, as PNG files `name` in the output folder: a screenshot of the
// canvas's picture, so that the browser's own enlargement of the canvas (whole pixels repeated,
// image-rendering: pixelated) is part of what is compared. The page may place the picture a
// fraction of a device pixel down (the text above it), and the browser then draws it from the
// device pixel above or below: one file for each.
async function shownPictures(page, name) {
  await settle(page);
  const {box, ratio} = await page.evaluate(() => {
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
  const shot = readPng(Buffer.from(await page.screenshot({clip: around, captureBeyondViewport: false})));
  const files = [];
  for (const x of xs) {
    for (const y of ys) {
      const cut = new PNG({width, height});
      PNG.bitblt(shot, cut, x - around.x * ratio, y - around.y * ratio, width, height, 0, 0);
      files.push(path.join(config.out, `shown-${name}${files.length ? `-${files.length}` : ''}.png`));
      fs.writeFileSync(files.at(-1), PNG.sync.write(cut));
    }
  }
  return files;
}

// What `page` shows must be the PNG's picture, pixel for pixel.
async function expectShown(page, name, png) {
  const results = (await shownPictures(page, name)).map(file => comparePictures(file, png));
  const result = results.find(r => r.differing === 0) || results[0];
  expect(JSON.stringify(result.sizes[0]) === JSON.stringify(result.sizes[1]),
         `the page shows ${result.sizes[0].join(' x ')}, the picture is ${result.sizes[1].join(' x ')}`);
  expect(result.differing === 0, `${result.differing} channel values differ from ${png}`);
}

const canvasSize = page => page.$eval('#screen', canvas => `${canvas.width} x ${canvas.height}`);

// ---- What the page saves ----

// Downloads of `page` land in a folder of their own; `downloaded(name)` resolves to the file
// once it is whole, moved into the output folder.
async function watchDownloads(page) {
  const folder = fs.mkdtempSync(path.join(config.out, 'downloads-'));
  const context = page.browserContext();
  const session = await context.browser().target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     {behavior: 'allow', downloadPath: folder, ...(context.id ? {browserContextId: context.id} : {})});
  return {
    async downloaded(name, timeout = 10000) {
      const file = path.join(folder, name);
      // Whole once its size stands still: Chromium writes into another name first.
      let size = -1;
      await waitFor(() => {
        const now = fs.existsSync(file) ? fs.statSync(file).size : -1;
        const whole = now > 0 && now === size;
        size = now;
        return whole;
      }, `${name} was not downloaded`, {timeout, every: 100});
      const kept = path.join(config.out, `${Date.now()}-${name}`);
      fs.renameSync(file, kept);
      return kept;
    },
  };
}

// The frames of a GIF file as a player shows them (the page's ImageDecoder): each one's RGB
// pixels as a hexadecimal SHA-256, its size and its duration in hundredths.
function gifFrames(page, file) {
  return page.evaluate(async base64 => {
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
      const digest = Array.from(new Uint8Array(await window.crypto.subtle.digest('SHA-256', rgb)))
          .map(b => b.toString(16).padStart(2, '0')).join('');
      frames.push({size: [canvas.width, canvas.height], digest,
                   hundredths: Math.round((image.duration || 0) / 10000)});
      image.close();
    }
    decoder.close();
    return frames;
  }, fs.readFileSync(file).toString('base64'));
}

// ---- MP4 recordings ----

// The boxes from `start` to `end` of an MP4's bytes (a Buffer): {type, start, end}, `start` where
// the box's payload begins.
function mp4Boxes(bytes, start = 0, end = bytes.length) {
  const boxes = [];
  for (let at = start; at + 8 <= end;) {
    const size = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    expect(size >= 8 && at + size <= end, `the MP4's ${type} box at byte ${at} has size ${size}`);
    boxes.push({type, start: at + 8, end: at + size});
    at += size;
  }
  return boxes;
}

// The boxes at `path` (types from the top) below `box`; a sample entry's boxes follow its fields.
function mp4Find(bytes, path, box = {start: 0, end: bytes.length}) {
  if (path.length === 0) return [box];
  const skip = {stsd: 8, avc1: 78}[box.type] || 0;
  return mp4Boxes(bytes, box.start + skip, box.end).filter(child => child.type === path[0])
      .flatMap(child => mp4Find(bytes, path.slice(1), child));
}

// The H.264 parameter sets at the start of the MP4's first sample (4-byte NAL lengths).
function firstSampleParameterSets(bytes, stbl) {
  const [stsz] = mp4Find(bytes, ['stsz'], stbl);
  const [stco] = mp4Find(bytes, ['stco'], stbl);
  const [co64] = mp4Find(bytes, ['co64'], stbl);
  expect(stsz && (stco || co64), 'the MP4 has no sample sizes or chunk offsets');
  const size = bytes.readUInt32BE(stsz.start + 4) || bytes.readUInt32BE(stsz.start + 12);
  const offset = stco ? bytes.readUInt32BE(stco.start + 8) : Number(bytes.readBigUInt64BE(co64.start + 8));
  const units = [];
  for (let at = offset; at + 4 <= offset + size;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes[at + 4] & 0x1f;
    if (type !== 7 && type !== 8) break;
    units.push(bytes.subarray(at + 4, at + 4 + length).toString('hex'));
    at += 4 + length;
  }
  return units;
}

// Checks that an MP4 recording's bytes are a video a player reads: one avcC box, its one SPS and
// one PPS each with its own NAL header once (the SPS's next bytes the profile the record names),
// the same as any the first sample carries, and, where ffmpeg is installed, the file `file`
// decoded by it without an error. Says what it found.
function expectSoundMp4(bytes, file) {
  const stbl = mp4Find(bytes, ['moov', 'trak', 'mdia', 'minf', 'stbl']);
  expect(stbl.length === 1, `the MP4 has ${stbl.length} sample tables`);
  const avcC = mp4Find(bytes, ['stsd', 'avc1', 'avcC'], stbl[0]);
  expect(avcC.length === 1, `the MP4 has ${avcC.length} avcC boxes`);
  const record = bytes.subarray(avcC[0].start, avcC[0].end);
  expect(record[0] === 1 && record.length >= 7, `the avcC record: ${record.toString('hex')}`);
  let at = 5;
  const sets = count => Array.from({length: count}, () => {
    const length = record.readUInt16BE(at);
    at += 2 + length;
    expect(at <= record.length, `the avcC record is cut short: ${record.toString('hex')}`);
    return record.subarray(at - length, at);
  });
  const sps = sets(record[at++] & 0x1f);
  const pps = sets(record[at++]);
  const hex = units => units.map(unit => unit.toString('hex'));
  const shown = `SPS ${hex(sps)}, PPS ${hex(pps)}`;
  expect(sps.length === 1 && pps.length === 1, `the avcC record holds ${shown}`);
  // The High profiles add four bytes of chroma and bit depth; the others nothing.
  const extension = [100, 110, 122, 144].includes(record[1]) ? 4 : 0;
  expect(at + extension === record.length, `the avcC record has ${record.length - at} bytes after its PPS`);
  expect(sps[0][0] === 0x67 && pps[0][0] === 0x68, `the NAL headers: ${shown}`);
  expect(sps[0].subarray(1, 4).equals(record.subarray(1, 4)),
         `the SPS's profile is not the record's ${record.subarray(1, 4).toString('hex')}: ${shown}`);
  const inBand = firstSampleParameterSets(bytes, stbl[0]);
  expect(inBand.every(unit => unit === hex(sps)[0] || unit === hex(pps)[0]),
         `the first sample's parameter sets ${inBand} are not the record's ${shown}`);
  let decoded = 'ffmpeg is not installed: not decoded';
  const ffmpeg = spawnSync('ffmpeg', ['-nostdin', '-v', 'error', '-i', file, '-f', 'null', '-'], {encoding: 'utf8'});
  if (!ffmpeg.error) {
    expect(ffmpeg.status === 0 && ffmpeg.stderr === '', `ffmpeg -v error on ${file}: status ${ffmpeg.status}\n${ffmpeg.stderr}`);
    decoded = 'ffmpeg decodes it without an error';
  }
  return `${shown}; ${inBand.length} parameter sets in the first sample; ${decoded}`;
}

// The size and duration `page`'s <video> finds in the MP4 `bytes`.
function videoMetadata(page, bytes) {
  return page.evaluate(async base64 => {
    const element = document.createElement('video');
    element.muted = true;
    element.src = 'data:video/mp4;base64,' + base64;
    await new Promise((resolve, reject) => {
      element.onloadedmetadata = resolve;
      element.onerror = () => reject(new Error('the video does not load'));
    });
    return {size: [element.videoWidth, element.videoHeight], duration: element.duration};
  }, bytes.toString('base64'));
}

// "share this run" on `page`: the link it gives.
async function shareLink(page) {
  await page.click('#share-run');
  return page.$eval('#share-link', field => field.value);
}

module.exports = {
  config, kVideoDat, kFiveScreens, expect, serve, chromium, withSiteAndChromium, firefox, freshPage, waitFor, lasting, settle, screenText,
  waitForText, framesPass, canvasDigest, expectAnimating, firstRunToMainScreen, waitIn, catalogue, pause, expectPlotting,
  storedVideoDat, storeVideoDat, headless, desktopText, desktopPicture, checkedLink, readPng,
  rgbDigest, comparePictures, twiceTheScreen, shownPictures, expectShown, canvasSize,
  watchDownloads, gifFrames, shareLink, expectSoundMp4,
  videoMetadata,
};
