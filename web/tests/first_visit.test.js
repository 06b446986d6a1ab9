// The first visit and what the browser keeps: the adapter dialog, the calibration, video.dat
// kept and read again, the end and a new start, "ask for the display again", the storage an
// earlier edition left, storage refused, the caption's line on the first-run questions, and
// less motion.
'use strict';
const {test} = require('node:test');
const d = require('./driver');
const {expect, kVideoDat} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

test('the first visit shows the adapter dialog; Enter, Enter reaches the animating main screen and keeps video.dat', async () => {
  const {page, close} = await d.freshPage(browser, {width: 1280, height: 1000});
  await page.goto(site.url);
  const text = await d.waitForText(page, 'Graphics adapter = ', 'first visit');
  expect(text.includes('   CGA = 1     EGA = 2     VGA = 3') && text.includes('Press <ENTER> for VGA.'),
         `not the VGA dialog:\n${text}`);
  await page.screenshot({path: `${d.config.out}/1-first-visit.png`});
  await page.keyboard.press('Enter');
  await d.waitForText(page, 'Use the + and - keys to control the x dimension.', 'calibration');
  await page.screenshot({path: `${d.config.out}/2-calibration.png`});
  await page.keyboard.press('Enter');
  await d.waitForText(page, 'double pendulum', 'main screen');
  // The program goes on only once the browser holds the file, so it is there at once.
  const stored = await d.storedVideoDat(page);
  expect(stored === kVideoDat, `video.dat: the browser keeps ${JSON.stringify(stored)}`);
  await d.expectAnimating(page, 'main screen');
  await page.screenshot({path: `${d.config.out}/3-main-screen.png`});
  await close();
});

test('a reload asks nothing', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  await page.reload();
  const text = await d.waitForText(page, 'double pendulum', 'after the reload');
  expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
  await close();
});

test('"E" shows the ended state, and a key starts the program again', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  await page.keyboard.press('e');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  await page.screenshot({path: `${d.config.out}/6-ended.png`});
  await page.keyboard.press('Space');
  await page.waitForSelector('#ended[hidden]', {timeout: 5000});
  const text = await d.waitForText(page, 'double pendulum', 'started again');
  expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
  await d.expectAnimating(page, 'after the new start');
  await close();
});

test('"ask for the display again" forgets video.dat; Ctrl-C in the dialog ends', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  await page.click('#ask-display');
  await d.waitForText(page, 'Graphics adapter = ', 'asked again');
  const stored = await d.storedVideoDat(page);
  expect(stored === null, `video.dat after the link: the browser keeps ${JSON.stringify(stored)}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  await page.screenshot({path: `${d.config.out}/7-ctrl-c.png`});
  await close();
});

test('the caption, the line on the first-run questions, and the key legend', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.waitForText(page, 'Graphics adapter = ', 'first visit');
  await page.waitForSelector('#setup-hint:not([hidden])', {timeout: 3000});
  const caption = await page.$eval('#caption-body', element => element.innerText);
  for (const words of ['7 radians per second', '7.01', 'blue rods', 'red rods', 'Separation',
                       'Watch for', 'pause', 'energy test', 'length', 'halve']) {
    expect(caption.includes(words), `the caption lacks "${words}"`);
  }
  await d.firstRunToMainScreen(page);
  await page.waitForSelector('#setup-hint[hidden]', {timeout: 3000});
  await page.click('#show-legend');
  const legend = await page.$eval('#legend', element => element.hidden ? '' : element.innerText);
  for (const key of ['C', 'E', 'H', 'N', 'P', 'R', 'T', '+', '-', '2', '5']) {
    const escaped = key.replace(/[+-]/, '\\$&');
    expect(new RegExp(`^${escaped}\\s`, 'm').test(legend), `the legend lacks the key ${key}:\n${legend}`);
  }
  for (const control of ['Full screen', 'save picture', 'record']) {
    expect(legend.includes(control), `the legend lacks "${control}"`);
  }
  expect(!(await d.screenText(page)).includes('Overflow'), 'the click reached the program');
  await page.click('#legend .back');
  await page.click('#show-about');
  const about = await page.$eval('#about', element => element.hidden ? '' : element.innerText);
  expect(about.includes('Runge-Kutta') && about.includes('single precision'), 'no page on the physics');
  await close();
});

test('storage: the earlier layout is read, its stale temporary removed, no temporary stored', async () => {
  const {page, close} = await d.freshPage(browser);
  // Every key the page stores, from the first script on.
  await page.evaluateOnNewDocument(() => {
    window.testStoredKeys = [];
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function(value, key) {
      window.testStoredKeys.push(String(key));
      return put.call(this, value, key);
    };
  });
  // What the earlier storage (IDBFS) left: video.dat and a temporary stored before its rename.
  await page.goto(`${site.url}page/page.css`);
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
  await page.goto(site.url);
  const text = await d.waitForText(page, 'double pendulum', 'with the earlier video.dat');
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
  await d.firstRunToMainScreen(page);
  const stored = await page.evaluate(() => window.testStoredKeys);
  expect(stored.length > 0 && stored.every(key => key === '/ondrevi2/video.dat'), `stored: ${stored}`);
  await close();
});

test('storage refused (a quota of 1 byte): no freeze, the page says so, "E" ends, the next visit asks', async () => {
  const {page, close} = await d.freshPage(browser);
  const session = await page.createCDPSession();
  await session.send('Storage.overrideQuotaForOrigin', {origin: site.origin, quotaSize: 1});
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  await d.expectAnimating(page, 'with storage refused');
  await page.waitForSelector('#storage-note:not([hidden])', {timeout: 3000});
  await page.keyboard.press('e');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  await page.reload();
  await d.waitForText(page, 'Graphics adapter = ', 'the visit after');
  await close();
});

test('less motion asked for: the program waits behind a start button', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
  await page.goto(site.url);
  await page.waitForSelector('#start-gate:not([hidden])', {timeout: 10000});
  // The program's script has loaded and holds back: its runtime has not started.
  await d.waitFor(() => page.evaluate(() => typeof window.Module._ondrevi2_screen_text === 'function' ||
                                            typeof window.Module.addRunDependency === 'function'),
                  'the program did not load behind the button');
  expect(await d.screenText(page) === '', 'the program runs before the button');
  await page.click('#start-program');
  await d.waitForText(page, 'Graphics adapter = ', 'after the button');
  await close();
});
