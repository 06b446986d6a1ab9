// The page in German in headless firefox-esr, the other browser a class may have: the words
// from the German catalogue and <html lang> set by the browser's language, the first run to the
// main screen, the on-screen keys in German, nothing sticking out sideways.
//
//   node firefox_languages_test.js SITE_DIR OUT_DIR
//
// FIREFOX names the browser (default /usr/bin/firefox-esr); OUT_DIR keeps a screenshot.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {after, before, test} = require('node:test');
const puppeteer = require('puppeteer-core');
const {serve} = require('./static_server');
const {firstRunToMainScreen, waitUntil} = require('./page_driver');

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node firefox_languages_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const german = JSON.parse(fs.readFileSync(path.join(__dirname, '../i18n/de.json'), 'utf8'));

let server;
let browser;
before(async () => {
  server = await serve(siteDir);
  // The browser's own language German: the page takes it without ?lang=.
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    extraPrefsFirefox: {'intl.accept_languages': 'de-DE, de'}});
});
after(async () => {
  await browser.close();
  server.close();
});

test('German from the browser\'s language: the first run to the main screen', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport({width: 1280, height: 800});
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
  assert.equal(await page.$eval('#caption-title', element => element.textContent), german['caption.title']);
  await firstRunToMainScreen(page);
  await waitUntil(page, 'the keys for the main screen', () => document.getElementById('play').dataset.asks === 'commands');
  // The on-screen keys, as a tablet would have them, in German.
  await page.click('#toggle-keys');
  assert.equal(await page.$eval('[data-key="N"] span', element => element.textContent), german['touch.n']);
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(wide <= 1280, `the page is ${wide} px wide`);
  await page.screenshot({path: path.join(outDir, 'firefox-de-1280x800.png')});
  assert.deepEqual(problems, []);
  await page.close();
});
