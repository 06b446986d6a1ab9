// The page for a screen reader and a touch screen: the live region holds the screen's text as
// the desktop program's --text has it and changes only a few times a second, not at all while
// only the pendulums move, yet tells what the program prints; a tap on the picture is a key where
// the program asks for any key.
'use strict';
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

test('the live region: the help page as headless --text has it, and a few changes a second', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  const region = await page.$eval('#screen-text', element => [element.getAttribute('aria-live'), element.className]);
  expect(region[0] === 'polite', `the region is ${region}`);
  const regionText = () => page.$eval('#screen-text',
      element => [...element.children].map(row => row.textContent + '\n').join(''));
  await page.keyboard.press('h');
  await d.waitForText(page, 'H  --  display this menu', 'help page');
  const expected = d.desktopText('H');
  let shown = '';
  await d.waitFor(async () => (shown = await regionText()) === expected, 'the region is not the help page',
                  {timeout: 2000, shown: () => `it holds:\n${shown}\nnot:\n${expected}`});
  await page.keyboard.press('x');
  await d.waitForText(page, "Press 'H' for Help Menu", 'main screen after help');
  await page.evaluate(() => {
    window.testRegionChanges = [];
    new MutationObserver(() => window.testRegionChanges.push(performance.now()))
        .observe(document.getElementById('screen-text'), {subtree: true, childList: true, characterData: true});
  });
  const start = Date.now();
  // Each "5" halves the step: the readout on the first row changes at every press.
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press('5');
    await d.lasting(60);  // keys as fast as a person types them
  }
  const firstRow = (await d.screenText(page)).split('\n')[0];
  await d.waitFor(async () => (await regionText()).split('\n')[0] === firstRow,
                  'the step size readout did not come through', {timeout: 2000});
  const seconds = (Date.now() - start) / 1000;
  const changes = await page.evaluate(() => window.testRegionChanges);
  const gaps = changes.slice(1).map((time, i) => time - changes[i]);
  expect(changes.length >= 2 && changes.length <= 4 * seconds + 1,
         `${changes.length} changes in ${seconds.toFixed(1)} s`);
  expect(gaps.every(gap => gap >= 150), `changes ${gaps.map(Math.round).join(' ')} ms apart`);
  await d.expectAnimating(page, 'after the step keys');
  await close();
});

test('the live region holds still through the plain animation, and tells the pause line and the help page', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  const regionText = () => page.$eval('#screen-text',
      element => [...element.children].map(row => row.textContent + '\n').join(''));
  await d.waitFor(async () => (await regionText()).includes("Press 'H' for Help Menu"), 'the region has no main screen');
  await page.evaluate(() => {
    window.testRegionChanges = [];
    new MutationObserver(records => window.testRegionChanges.push(...records.map(record => record.target.textContent)))
        .observe(document.getElementById('screen-text'), {subtree: true, childList: true, characterData: true});
  });
  // The pendulums cross the text rows' cells all the while; nothing printed changes.
  await d.framesPass(page, 600);  // about twelve seconds of the animation
  await d.expectAnimating(page, 'the main screen');
  const changes = await page.evaluate(() => window.testRegionChanges);
  expect(changes.length === 0, `the region changed ${changes.length} times: ${JSON.stringify(changes.slice(0, 6))}`);
  // What the program prints still comes through.
  await d.pause(page);
  await d.waitFor(async () => (await regionText()).includes('integrations'), 'the region has no pause line',
                  {timeout: 2000, shown: regionText});
  await page.keyboard.press('x');
  await d.waitForText(page, "Press 'H' for Help Menu", 'main screen after the pause');
  await d.waitFor(async () => !(await regionText()).includes('integrations'), 'the pause line stays in the region',
                  {timeout: 2000, shown: regionText});
  await page.keyboard.press('h');
  await d.waitForText(page, 'H  --  display this menu', 'help page');
  const expected = d.desktopText('H');
  let shown = '';
  await d.waitFor(async () => (shown = await regionText()) === expected, 'the region is not the help page',
                  {timeout: 2000, shown: () => `it holds:\n${shown}\nnot:\n${expected}`});
  await close();
});

test('a tap on the picture is a key where the program asks for any key', async () => {
  const {page, close} = await d.freshPage(browser, {width: 844, height: 390, hasTouch: true, isMobile: true});
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  await page.tap('.keypad button[data-key="P"]');
  await d.waitForText(page, 'Press any key to continue', 'pause');
  await page.tap('#screen-area');
  const text = await d.waitForText(page, "Press 'H' for Help Menu", 'after the tap');
  expect(!text.includes('integrations'), 'the pause line stays');
  await close();
});
