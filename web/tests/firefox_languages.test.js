// The page in German in headless firefox-esr, the other browser a class may have: the words
// from the German catalogue and <html lang> set by the browser's language, the first run to the
// main screen, the on-screen keys in German, nothing sticking out sideways.
//
// FIREFOX names the browser (default /usr/bin/firefox-esr); a screenshot is left in
// ONDREVI2_TEST_OUT.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const {after, before, test} = require('node:test');
const puppeteer = require('puppeteer-core');
const d = require('./driver');
const {firstRunToMainScreen, waitIn} = d;

const german = d.catalogue('de');

let site;
let browser;
before(async () => {
  site = await d.serve(d.config.site);
  // The browser's own language German: the page takes it without ?lang=.
  browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    extraPrefsFirefox: {'intl.accept_languages': 'de-DE, de'}});
});
after(async () => {
  await browser.close();
  await site.close();
});

test('German from the browser\'s language: the first run to the main screen', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport({width: 1280, height: 800});
  await page.goto(site.url);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
  assert.equal(await page.$eval('#caption-title', element => element.textContent), german['caption.title']);
  await firstRunToMainScreen(page);
  await waitIn(page, 'the keys for the main screen', () => document.getElementById('play').dataset.asks === 'commands');
  // The on-screen keys, as a tablet would have them, in German.
  await page.click('#toggle-keys');
  assert.equal(await page.$eval('[data-key="N"] span', element => element.textContent), german['touch.n']);
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(wide <= 1280, `the page is ${wide} px wide`);
  await page.screenshot({path: path.join(d.config.out, 'firefox-de-1280x800.png')});
  assert.deepEqual(problems, []);
  await page.close();
});
