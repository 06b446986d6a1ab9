// The page around the program in headless chromium, as a class meets it: what it explains, how
// it and its plot fit five screens (with touch where a tablet or phone has it), the page from
// the keyboard, the edition for offline use opened as a file, the page in another page's frame,
// the screen's text for a screen reader, storage the browser refuses, less motion, and the page
// offline.
//
//   node page_test.js SITE_DIR NATIVE_HEADLESS OUT_DIR
//
// SITE_DIR: the folder scripts/web builds; NATIVE_HEADLESS: the desktop ondrevi2-headless;
// OUT_DIR: where the screenshots of the five sizes are left. Exits 1 at the first failed check.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync, spawn} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve, chromiumOptions} = require('./static_server');
const {sleep, check, expect, screenText, waitForText, expectAnimating} = require('./page_driver');

const [siteDir, nativeHeadless, outDir] = process.argv.slice(2);
if (!siteDir || !nativeHeadless || !outDir) {
  console.error('usage: node page_test.js SITE_DIR NATIVE_HEADLESS OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const kVideoDat = ' 3             2.7 \r\n';

const kSizes = [
  {name: 'desktop-1280x800', width: 1280, height: 800, touch: false},
  {name: 'tablet-portrait-768x1024', width: 768, height: 1024, touch: true},
  {name: 'tablet-landscape-1024x768', width: 1024, height: 768, touch: true},
  {name: 'phone-portrait-390x844', width: 390, height: 844, touch: true},
  {name: 'phone-landscape-844x390', width: 844, height: 390, touch: true},
];

// The desktop program's screen as text after `keys`, from a run with the VGA video.dat.
function nativeText(keys) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-page-'));
  fs.writeFileSync(path.join(work, 'video.dat'), kVideoDat);
  const text = path.join(work, 'screen.txt');
  execFileSync(nativeHeadless, ['--workdir', work, '--keys', keys, '--text', text], {stdio: 'pipe'});
  const result = fs.readFileSync(text, 'utf8');
  fs.rmSync(work, {recursive: true});
  return result;
}

// A page in a browser context of its own (storage of its own), its errors collected.
async function freshPage(browser, problems, viewport = {width: 1280, height: 800}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport(viewport);
  return {context, page};
}

async function firstRunToMainScreen(page) {
  await waitForText(page, 'Graphics adapter = ', 'first visit');
  await page.keyboard.press('Enter');
  await waitForText(page, 'Use the + and - keys to control the x dimension.', 'calibration');
  await page.keyboard.press('Enter');
  await waitForText(page, 'double pendulum', 'main screen');
}

// What the layout looks like: the picture, each on-screen key, and whatever sticks out of the
// viewport sideways.
function measure(page) {
  return page.evaluate(() => {
    const box = element => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    const shown = element => element.getClientRects().length > 0 &&
        getComputedStyle(element).visibility !== 'hidden';
    const keys = [...document.querySelectorAll('.keypad button')].filter(shown)
        .map(button => ({key: button.dataset.key, ...box(button)}));
    const outside = [...document.body.querySelectorAll('*')].filter(shown)
        .filter(element => !element.closest('.visually-hidden'))
        .filter(element => { const r = element.getBoundingClientRect(); return r.width > 0 && (r.left < -0.5 || r.right > innerWidth + 0.5); })
        .map(element => element.id || element.tagName);
    const plot = document.querySelector('#measure .plot-area');
    return {picture: box(document.getElementById('screen-area')), keys, outside,
            plot: plot && shown(plot) ? box(plot) : null,
            scrollWidth: document.documentElement.scrollWidth, width: innerWidth, height: innerHeight};
  });
}

function overlaps(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}
function distance(a, b) {
  const dx = Math.max(0, a.left - b.right, b.left - a.right);
  const dy = Math.max(0, a.top - b.bottom, b.top - a.bottom);
  return Math.hypot(dx, dy);
}

// The plot takes the program's points and draws them: its canvas has its size, and pixels
// other than its background.
async function expectPlotting(page, what) {
  const plotted = await page.waitForFunction(() => {
    const view = new Float64Array(Module.HEAPF64.buffer, Module._ondrevi2_measure_view(), 1);
    const canvas = document.querySelector('#measure .plot-data');
    if (view[0] < 30 || canvas.width < 100) return false;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 0) return true;
    return false;
  }, {timeout: 5000}).catch(() => null);
  expect(plotted !== null, `${what}: the plot draws nothing`);
}

// Runs tools/serve_site.py (what scripts/web serves with) on `port` (0: a free one); resolves
// to the process and its port once it serves. Whatever still runs at the end is stopped.
const siteServers = new Set();
process.on('exit', () => { for (const server of siteServers) server.kill('SIGTERM'); });
function startSiteServer(folder, port) {
  const server = spawn('python3', [path.join(__dirname, '../../tools/serve_site.py'), folder,
                                   '--port', String(port)], {stdio: ['ignore', 'pipe', 'inherit']});
  siteServers.add(server);
  server.on('exit', () => siteServers.delete(server));
  return new Promise((resolve, reject) => {
    let output = '';
    server.stdout.on('data', chunk => {
      output += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (found) resolve({server, port: Number(found[1])});
    });
    server.on('exit', code => reject(new Error(`serve_site.py ended (${code}): ${output}`)));
  });
}
function stopSiteServer({server}) {
  return new Promise(resolve => {
    server.once('exit', resolve);
    server.kill('SIGTERM');
  });
}

async function main() {
  const server = await serve(siteDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/`;
  const browser = await puppeteer.launch(chromiumOptions());
  const problems = [];
  try {
    await check('the caption, the line on the first-run questions, and the key legend', async () => {
      const {context, page} = await freshPage(browser, problems);
      await page.goto(url);
      await waitForText(page, 'Graphics adapter = ', 'first visit');
      await page.waitForSelector('#setup-hint:not([hidden])', {timeout: 3000});
      const caption = await page.$eval('#caption-body', element => element.innerText);
      for (const words of ['7 radians per second', '7.01', 'blue rods', 'red rods', 'Separation',
                           'Watch for', 'pause', 'energy test', 'length', 'halve']) {
        expect(caption.includes(words), `the caption lacks "${words}"`);
      }
      await firstRunToMainScreen(page);
      await page.waitForSelector('#setup-hint[hidden]', {timeout: 3000});
      await page.click('#show-legend');
      const legend = await page.$eval('#legend', element => element.hidden ? '' : element.innerText);
      for (const key of ['C', 'E', 'H', 'N', 'P', 'R', 'T', '+', '-', '2', '5']) {
        const escaped = key.replace(/[+\-]/, '\\$&');
        expect(new RegExp(`^${escaped}\\s`, 'm').test(legend), `the legend lacks the key ${key}:\n${legend}`);
      }
      for (const control of ['Full screen', 'save picture', 'record']) {
        expect(legend.includes(control), `the legend lacks "${control}"`);
      }
      expect(!(await screenText(page)).includes('Overflow'), 'the click reached the program');
      await page.click('#legend .back');
      await page.click('#show-about');
      const about = await page.$eval('#about', element => element.hidden ? '' : element.innerText);
      expect(about.includes('Runge-Kutta') && about.includes('single precision'), 'no page on the physics');
      await context.close();
    });

    await check('five screens: the picture large, the keys beside or under it, the plot in the caption\'s column, nothing sticking out', async () => {
      for (const size of kSizes) {
        const {context, page} = await freshPage(browser, problems, {
          width: size.width, height: size.height, hasTouch: size.touch, isMobile: size.touch});
        await page.goto(url);
        await firstRunToMainScreen(page);
        await sleep(600);
        await page.screenshot({path: path.join(outDir, `${size.name}.png`)});
        const seen = await measure(page);
        const what = `${size.name}: ${JSON.stringify(seen.picture)}`;
        const smaller = Math.min(size.width, size.height);
        expect(seen.picture.height >= 0.6 * smaller, `${what}: the picture is under 60 % of ${smaller}`);
        expect(seen.picture.right <= size.width && seen.picture.bottom <= size.height && seen.picture.left >= 0,
               `${what}: the picture is not all on the screen`);
        if (!size.touch) {
          expect(seen.picture.height >= 0.8 * size.height, `${what}: the picture could be larger`);
        }
        expect(seen.scrollWidth <= size.width && seen.outside.length === 0,
               `${size.name}: wider than the screen: ${seen.scrollWidth}, ${seen.outside.join(' ')}`);
        expect((seen.keys.length > 0) === size.touch, `${size.name}: ${seen.keys.length} on-screen keys`);
        // The plot in the caption's column: beside or under the picture, wide enough to read.
        const plot = seen.plot;
        expect(plot && !overlaps(plot, seen.picture) && plot.left >= 0 && plot.right <= size.width &&
               plot.width >= 300 && plot.height >= 140,
               `${size.name}: the plot is at ${JSON.stringify(plot)}`);
        if (!size.touch) {
          expect(plot.left >= seen.picture.right && plot.top < size.height / 2,
                 `${size.name}: the plot is not beside the picture: ${JSON.stringify(plot)}`);
        }
        const end = seen.keys.find(key => key.key === 'E');
        for (const key of seen.keys) {
          expect(key.width >= 44 && key.height >= 44, `${size.name}: key ${key.key} is ${key.width} x ${key.height}`);
          expect(!overlaps(key, seen.picture), `${size.name}: key ${key.key} covers the picture`);
          expect(key.right <= size.width && key.bottom <= size.height, `${size.name}: key ${key.key} is off the screen`);
          if (key !== end) expect(distance(key, end) >= 10, `${size.name}: E is ${distance(key, end)} px from ${key.key}`);
        }
        if (size.touch && size.width > size.height) {
          expect(seen.keys.every(key => key.top < seen.picture.bottom),
                 `${size.name}: on its side, keys stand under the picture`);
        }
        await context.close();
      }
    });

    await check('under Content-Security-Policy: script-src \'self\' \'wasm-unsafe-eval\' the page and the program run', async () => {
      // Scripts from the site only, and the WebAssembly compiled; nothing inline.
      const strict = await serve(siteDir, {'Content-Security-Policy': "script-src 'self' 'wasm-unsafe-eval'"});
      const {context, page} = await freshPage(browser, problems);
      await page.evaluateOnNewDocument(() => {
        window.refused = [];
        document.addEventListener('securitypolicyviolation',
                                  event => window.refused.push(`${event.violatedDirective} ${event.blockedURI}`));
      });
      await page.goto(`http://127.0.0.1:${strict.address().port}/`);
      await firstRunToMainScreen(page);
      await expectPlotting(page, 'under the policy');
      const refused = await page.evaluate(() => window.refused);
      expect(refused.length === 0, `the policy refused: ${refused.join('; ')}`);
      // The policy is in force: an inline script does not run.
      const inlineRan = await page.evaluate(() => new Promise(resolve => {
        document.addEventListener('securitypolicyviolation', () => resolve(window.inlineRan === true), {once: true});
        const script = document.createElement('script');
        script.textContent = 'window.inlineRan = true;';
        document.body.appendChild(script);
      }));
      expect(!inlineRan, 'an inline script ran: the policy was not in force');
      await context.close();
      strict.close();
    });

    await check('the caption and the plot fold away and stay so in this browser; colours follow the system', async () => {
      const {context, page} = await freshPage(browser, problems);
      await page.goto(url);
      const width = () => page.$eval('#screen-area', element => element.getBoundingClientRect().width);
      const plotShown = () => page.$eval('#measure', element => element.getClientRects().length > 0);
      // Once the line on the first-run questions has taken its room under the picture.
      await waitForText(page, 'Graphics adapter = ', 'first visit');
      await page.waitForSelector('#setup-hint:not([hidden])', {timeout: 3000});
      const before = await width();
      await page.click('#fold-caption');
      const folded = await width();
      expect(await plotShown() && folded === before,
             `with the caption folded the plot left its column: the picture ${before} then ${folded}`);
      await page.click('#toggle-plot');
      await page.reload();
      expect(await page.$eval('#caption-body', element => element.hidden), 'the caption shows after a reload');
      expect(!(await plotShown()), 'the plot shows after a reload');
      expect(await page.$eval('#toggle-plot', element => element.getAttribute('aria-pressed')) === 'false',
             '"plot" does not say the plot is hidden');
      const after = await width();
      expect(after > before, `the picture did not take the room: ${before} then ${after}`);
      const colours = {};
      for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
        colours[scheme] = await page.evaluate(() => [getComputedStyle(document.body).backgroundColor,
          getComputedStyle(document.getElementById('screen-area')).backgroundColor]);
      }
      expect(colours.light[0] !== colours.dark[0], `the page has one colour: ${JSON.stringify(colours)}`);
      expect(colours.light[1] === 'rgb(0, 0, 0)' && colours.dark[1] === 'rgb(0, 0, 0)',
             `the picture is not on black: ${JSON.stringify(colours)}`);
      await context.close();
    });

    await check('from the keyboard: Tab reaches the controls, with a visible focus, and the picture again', async () => {
      const {context, page} = await freshPage(browser, problems);
      await page.goto(url);
      await waitForText(page, 'Graphics adapter = ', 'first visit');
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => {
        const element = document.activeElement;
        return {id: element.id, visible: element.matches(':focus-visible'),
                outline: getComputedStyle(element).outlineStyle};
      });
      expect(focused.id === 'show-legend' && focused.visible && focused.outline !== 'none',
             `Tab focused ${JSON.stringify(focused)}`);
      await page.keyboard.press('Enter');
      expect(await page.$eval('#legend', element => !element.hidden), 'Enter did not open the legend');
      expect(!(await screenText(page)).includes('Use the + and -'), 'the Enter reached the program');
      await page.keyboard.press('Escape');
      expect(await page.$eval('#legend', element => element.hidden), 'Escape did not close the legend');
      let names = [];
      for (let i = 0; i < 6 && await page.evaluate(() => document.activeElement.id) !== 'screen-area'; i++) {
        await page.keyboard.press('Tab');
        names.push(await page.evaluate(() => document.activeElement.id));
      }
      expect(await page.evaluate(() => document.activeElement.id) === 'screen-area',
             `Tab never reached the picture: ${names.join(' ')}`);
      await page.keyboard.press('Enter');
      await waitForText(page, 'Use the + and - keys', 'Enter on the picture');
      await context.close();
    });

    await check('the edition for offline use, opened as a file: Enter, Enter, and a reload asks nothing', async () => {
      const size = fs.statSync(path.join(siteDir, 'ondrevi2.html')).size;
      console.log(`# ondrevi2.html: ${size} bytes`);
      const {context, page} = await freshPage(browser, problems);
      const file = 'file://' + path.resolve(siteDir, 'ondrevi2.html');
      await page.goto(file);
      await firstRunToMainScreen(page);
      await expectAnimating(page, 'the offline edition');
      await expectPlotting(page, 'the offline edition');
      expect(await page.$eval('#offline-copy', element => element.hidden), 'it offers a copy of itself');
      // Its address is a file's: "share this run" gives the run's part, and says where it goes.
      await page.click('#share-run');
      const shared = await page.$eval('#share-link', field => field.value);
      const said = await page.$eval('#share-note', note => note.textContent);
      expect(/^#run=vga,ask,[^,]*%7Benter%7D[^,]*,[0-9a-f]{8}$/.test(shared), `the offline file shares ${shared}`);
      expect(said.includes('after the address of Ondrevi2\'s page on the web'), `the offline file says: ${said}`);
      await page.reload();
      const text = await waitForText(page, 'double pendulum', 'after the reload');
      expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
      await context.close();
    });

    await check('?embed in another page\'s frame: the picture fills it, a click gives the program the keys', async () => {
      const course = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-course-'));
      fs.writeFileSync(path.join(course, 'index.html'), `<!DOCTYPE html><html><body style="margin:20px">
        <h1>Chaos, lesson 3</h1><button id="elsewhere">elsewhere</button>
        <iframe id="ondrevi2" src="${url}index.html?embed" width="640" height="480" style="border:0"></iframe>
        <iframe id="wide" src="${url}index.html?embed" width="1000" height="500" style="border:0"></iframe>
        </body></html>`);
      const coursePage = await serve(course);
      const {context, page} = await freshPage(browser, problems, {width: 1800, height: 1100});
      await page.goto(`http://127.0.0.1:${coursePage.address().port}/`);
      await page.click('#elsewhere');
      const frames = {};
      for (const id of ['ondrevi2', 'wide']) frames[id] = await (await page.$(`#${id}`)).contentFrame();
      const frame = frames.ondrevi2;
      await waitForText(frame, 'Graphics adapter = ', 'in the frame');
      await frame.waitForSelector('#embed-hint:not([hidden])', {timeout: 3000});
      const before = await frame.evaluate(() => {
        const hint = document.getElementById('embed-hint').getBoundingClientRect();
        const picture = document.getElementById('screen-area').getBoundingClientRect();
        return {covered: hint.top < picture.bottom && hint.bottom > picture.top, shown: ['page-head', 'under-picture', 'caption', 'measure']
            .filter(id => document.getElementById(id).getClientRects().length > 0)};
      });
      expect(!before.covered && before.shown.length === 0, `before the click: ${JSON.stringify(before)}`);
      await page.keyboard.press('Enter');
      await sleep(300);
      expect(!(await screenText(frame)).includes('Use the + and -'), 'the program had the keys before the click');
      const area = await frame.$('#screen-area');
      await area.click();
      await sleep(300);
      expect(!(await screenText(frame)).includes('Use the + and -'), 'the click pressed a key');
      expect(await frame.$eval('#embed-hint', element => element.hidden), 'the hint stays after the click');
      await page.keyboard.press('Enter');
      await waitForText(frame, 'Use the + and - keys', 'Enter after the click');
      await (await frames.wide.$('#screen-area')).click();
      await sleep(200);
      for (const [id, width, height] of [['ondrevi2', 640, 480], ['wide', 664, 498]]) {
        const picture = await frames[id].$eval('#screen-area', element => {
          const r = element.getBoundingClientRect();
          return [r.width, r.height, r.top, innerHeight];
        });
        expect(picture[0] === width && picture[1] === height, `#${id}: the picture is ${picture}, not ${width} x ${height}`);
      }
      await context.close();
      coursePage.close();
      fs.rmSync(course, {recursive: true});
    });

    await check('the live region: the help page as headless --text has it, and a few changes a second', async () => {
      const {context, page} = await freshPage(browser, problems);
      await page.goto(url);
      await firstRunToMainScreen(page);
      const region = await page.$eval('#screen-text', element => [element.getAttribute('aria-live'), element.className]);
      expect(region[0] === 'polite', `the region is ${region}`);
      const regionText = () => page.$eval('#screen-text',
          element => [...element.children].map(row => row.textContent + '\n').join(''));
      await page.keyboard.press('h');
      await waitForText(page, 'H  --  display this menu', 'help page');
      const expected = nativeText('H');
      let shown = '';
      for (let i = 0; i < 20 && shown !== expected; i++) {
        await sleep(100);
        shown = await regionText();
      }
      expect(shown === expected, `the region holds:\n${shown}\nnot:\n${expected}`);
      await page.keyboard.press('x');
      await waitForText(page, "Press 'H' for Help Menu", 'main screen after help');
      await page.evaluate(() => {
        window.testRegionChanges = [];
        new MutationObserver(() => testRegionChanges.push(performance.now()))
            .observe(document.getElementById('screen-text'), {subtree: true, childList: true, characterData: true});
      });
      const start = Date.now();
      // Each "5" halves the step: the readout on the first row changes at every press.
      for (let i = 0; i < 30; i++) {
        await page.keyboard.press('5');
        await sleep(60);
      }
      await sleep(600);
      const seconds = (Date.now() - start) / 1000;
      const changes = await page.evaluate(() => testRegionChanges);
      const gaps = changes.slice(1).map((time, i) => time - changes[i]);
      expect(changes.length >= 2 && changes.length <= 4 * seconds + 1,
             `${changes.length} changes in ${seconds.toFixed(1)} s`);
      expect(gaps.every(gap => gap >= 150), `changes ${gaps.map(Math.round).join(' ')} ms apart`);
      const firstRow = (await screenText(page)).split('\n')[0];
      expect((await regionText()).split('\n')[0] === firstRow, 'the step size readout did not come through');
      await expectAnimating(page, 'after the step keys');
      await context.close();
    });

    await check('storage: the earlier layout is read, its stale temporary removed, no temporary stored', async () => {
      const {context, page} = await freshPage(browser, problems);
      // Every key the page stores, from the first script on.
      await page.evaluateOnNewDocument(() => {
        window.testStoredKeys = [];
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function(value, key) {
          testStoredKeys.push(String(key));
          return put.call(this, value, key);
        };
      });
      // What the earlier storage (IDBFS) left: video.dat and a temporary stored before its rename.
      await page.goto(`${url}page/page.css`);
      await page.evaluate(kVideoDat => new Promise((resolve, reject) => {
        const open = indexedDB.open('/ondrevi2', 21);
        open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        open.onsuccess = () => {
          const transaction = open.result.transaction('FILE_DATA', 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          const bytes = new TextEncoder().encode(kVideoDat);
          store.put({timestamp: new Date(), mode: 33188, contents: bytes}, '/ondrevi2/video.dat');
          store.put({timestamp: new Date(), mode: 33152, contents: bytes}, '/ondrevi2/.video.dat.Xy12ab');
          transaction.oncomplete = () => { open.result.close(); resolve(); };
          transaction.onabort = () => reject(transaction.error);
        };
        open.onerror = () => reject(open.error);
      }), kVideoDat);
      await page.goto(url);
      const text = await waitForText(page, 'double pendulum', 'with the earlier video.dat');
      expect(!text.includes('Graphics adapter'), `the stored video.dat was not read:\n${text}`);
      const keys = () => page.evaluate(() => new Promise(resolve => {
        const open = indexedDB.open('/ondrevi2');
        open.onsuccess = () => {
          const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          get.onsuccess = () => { open.result.close(); resolve(get.result.map(String)); };
        };
      }));
      expect(JSON.stringify(await keys()) === '["/ondrevi2/video.dat"]', `stored: ${await keys()}`);
      // A first run writes the file afresh: only its own name reaches the browser.
      await page.click('#ask-display');
      await firstRunToMainScreen(page);
      const stored = await page.evaluate(() => testStoredKeys);
      expect(stored.length > 0 && stored.every(key => key === '/ondrevi2/video.dat'), `stored: ${stored}`);
      await context.close();
    });

    await check('storage refused (a quota of 1 byte): no freeze, the page says so, "E" ends, the next visit asks', async () => {
      const {context, page} = await freshPage(browser, problems);
      const session = await page.createCDPSession();
      await session.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
      await page.goto(url);
      await firstRunToMainScreen(page);
      await expectAnimating(page, 'with storage refused');
      await page.waitForSelector('#storage-note:not([hidden])', {timeout: 3000});
      await page.keyboard.press('e');
      await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
      await page.reload();
      await waitForText(page, 'Graphics adapter = ', 'the visit after');
      await context.close();
    });

    await check('less motion asked for: the program waits behind a start button', async () => {
      const {context, page} = await freshPage(browser, problems);
      await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
      await page.goto(url);
      await page.waitForSelector('#start-gate:not([hidden])', {timeout: 10000});
      await sleep(500);
      expect(await screenText(page) === '', 'the program runs before the button');
      await page.click('#start-program');
      await waitForText(page, 'Graphics adapter = ', 'after the button');
      await context.close();
    });

    await check('a tap on the picture is a key where the program asks for any key', async () => {
      const {context, page} = await freshPage(browser, problems, {width: 844, height: 390, hasTouch: true, isMobile: true});
      await page.goto(url);
      await firstRunToMainScreen(page);
      await page.tap('.keypad button[data-key="P"]');
      await waitForText(page, 'Press any key to continue', 'pause');
      await page.tap('#screen-area');
      const text = await waitForText(page, "Press 'H' for Help Menu", 'after the tap');
      expect(!text.includes('integrations'), 'the pause line stays');
      await context.close();
    });

    await check('offline: installable, and after one visit a reload starts without the server; a new build arrives', async () => {
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-site-'));
      fs.cpSync(siteDir, copy, {recursive: true});
      // Files a year old, as on a host where they have long stood: the browser's HTTP cache then
      // keeps them fresh for weeks, and a new build must still arrive past it.
      const yearAgo = new Date(Date.now() - 365 * 24 * 3600 * 1000);
      for (const name of fs.readdirSync(copy, {recursive: true})) fs.utimesSync(path.join(copy, name), yearAgo, yearAgo);
      let site = await startSiteServer(copy, 0);
      const siteUrl = `http://127.0.0.1:${site.port}/`;
      // Not in a context of its own: nothing is installed from an incognito window. The port,
      // and so the storage, is this check's own.
      const page = await browser.newPage();
      page.on('pageerror', error => problems.push(error.message));
      await page.setViewport({width: 1280, height: 800});
      await page.goto(siteUrl);
      await waitForText(page, 'Graphics adapter = ', 'first visit');
      // Kept once the worker that cached the files controls the page.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
      const session = await page.createCDPSession();
      const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
      expect(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
      await stopSiteServer(site);
      await page.reload();
      await waitForText(page, 'Graphics adapter = ', 'offline');
      expect(await page.$('#measure .plot-area') !== null, 'offline, the page has no plot');
      await page.goto(`${siteUrl}index.html?embed`);
      await waitForText(page, 'Graphics adapter = ', 'offline, embedded');
      // A new build: another page and so another service worker.
      const index = path.join(copy, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Ondrevi2</title>', '<title>Ondrevi2 rebuilt</title>'));
      const worker = path.join(copy, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/ondrevi2-[0-9a-f]+/, 'ondrevi2-rebuilt'));
      site = await startSiteServer(copy, site.port);
      // The worker updates in the background after a visit that reaches the server, which a
      // loaded machine may take a while to do: each visit gives it another chance.
      let title = '';
      for (const end = Date.now() + 60000; Date.now() < end && title !== 'Ondrevi2 rebuilt';) {
        await page.goto(siteUrl);
        await sleep(250);
        title = await page.title();
      }
      expect(title === 'Ondrevi2 rebuilt', `the new build did not arrive: "${title}"`);
      await waitForText(page, 'Graphics adapter = ', 'the new build');
      await page.close();
      await stopSiteServer(site);
      fs.rmSync(copy, {recursive: true});
    });

    expect(problems.length === 0, `errors on the page: ${problems.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => {
  console.log('page test: every check passed');
  process.exit(0);
}, error => {
  console.error(error.stack || error.message);
  process.exit(1);
});
