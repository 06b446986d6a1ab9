// The page in another page's frame (?embed): only the picture, filling the frame at 4:3; the keys
// stay with the course page until the frame is clicked, and that click presses nothing.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

test('?embed in another page\'s frame: the picture fills it, a click gives the program the keys', async t => {
  const course = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-course-'));
  fs.writeFileSync(path.join(course, 'index.html'), `<!DOCTYPE html><html><body style="margin:20px">
    <h1>Chaos, lesson 3</h1><button id="elsewhere">elsewhere</button>
    <iframe id="ondrevi2" src="${site.url}index.html?embed" width="640" height="480" style="border:0"></iframe>
    <iframe id="wide" src="${site.url}index.html?embed" width="1000" height="500" style="border:0"></iframe>
    </body></html>`);
  const coursePage = await d.serve(course);
  t.after(() => {
    fs.rmSync(course, {recursive: true});
    return coursePage.close();
  });
  const {page, close} = await d.freshPage(browser, {width: 1800, height: 1100});
  await page.goto(coursePage.url);
  await page.click('#elsewhere');
  const frames = {};
  for (const id of ['ondrevi2', 'wide']) frames[id] = await (await page.$(`#${id}`)).contentFrame();
  const frame = frames.ondrevi2;
  await d.waitForText(frame, 'Graphics adapter = ', 'in the frame');
  await frame.waitForSelector('#embed-hint:not([hidden])', {timeout: 3000});
  const before = await frame.evaluate(() => {
    const hint = document.getElementById('embed-hint').getBoundingClientRect();
    const picture = document.getElementById('screen-area').getBoundingClientRect();
    return {covered: hint.top < picture.bottom && hint.bottom > picture.top, shown: ['page-head', 'under-picture', 'caption', 'measure']
        .filter(id => document.getElementById(id).getClientRects().length > 0)};
  });
  expect(!before.covered && before.shown.length === 0, `before the click: ${JSON.stringify(before)}`);
  await page.keyboard.press('Enter');
  await d.settle(frame, 10);
  expect(!(await d.screenText(frame)).includes('Use the + and -'), 'the program had the keys before the click');
  const area = await frame.$('#screen-area');
  await area.click();
  await d.settle(frame, 10);
  expect(!(await d.screenText(frame)).includes('Use the + and -'), 'the click pressed a key');
  expect(await frame.$eval('#embed-hint', element => element.hidden), 'the hint stays after the click');
  await page.keyboard.press('Enter');
  await d.waitForText(frame, 'Use the + and - keys', 'Enter after the click');
  await (await frames.wide.$('#screen-area')).click();
  await d.settle(frames.wide);
  for (const [id, width, height] of [['ondrevi2', 640, 480], ['wide', 664, 498]]) {
    const picture = await frames[id].$eval('#screen-area', element => {
      const r = element.getBoundingClientRect();
      return [r.width, r.height, r.top, innerHeight];
    });
    expect(picture[0] === width && picture[1] === height, `#${id}: the picture is ${picture}, not ${width} x ${height}`);
  }
  await close();
});

// What of the shared run's line shows: its words, and which of its buttons are on the screen.
const sharedLine = page => page.evaluate(() => {
  const line = document.getElementById('shared-run');
  const shown = element => element.getClientRects().length > 0;
  const picture = document.getElementById('screen-area').getBoundingClientRect();
  const box = line.getBoundingClientRect();
  return {shown: shown(line), state: line.dataset.state, words: line.querySelector('span').textContent,
          buttons: [...line.querySelectorAll('button')].filter(shown).map(button => button.textContent),
          below: box.top >= picture.bottom - 0.5 && box.bottom <= innerHeight + 0.5};
});

test('?embed says why a shared link was refused, under the picture', async () => {
  const {page, close} = await d.freshPage(browser, {width: 640, height: 520});
  await page.goto(`${site.url}index.html?embed#run=vga,2.7,%ZZ,00000000`);
  await d.waitFor(async () => (await sharedLine(page)).state === 'refused', 'the link was not refused');
  await d.waitForText(page, 'Graphics adapter = ', 'the visitor\'s own program');
  const line = await sharedLine(page);
  expect(line.shown && line.below, `the refusal is not shown under the picture: ${JSON.stringify(line)}`);
  expect(line.words === 'This link\'s run cannot be played: bad escape "%ZZ" at character 9 of the run.',
         `the line says: ${line.words}`);
  await close();
});

test('?embed offers "watch again" and "leave" for a played run', async () => {
  const {page, close} = await d.freshPage(browser, {width: 640, height: 520});
  await page.goto(`${d.checkedLink(`${site.url}index.html?embed`, 'vga,2.7,{idle 20}P')}`);
  await d.waitFor(async () => (await sharedLine(page)).state === 'played', 'the run was not played',
                  {timeout: 15000, shown: async () => JSON.stringify(await sharedLine(page))});
  const line = await sharedLine(page);
  expect(line.shown && line.below && JSON.stringify(line.buttons) === '["watch again","leave"]',
         `the line in the frame: ${JSON.stringify(line)}`);
  await page.click('#shared-run button:nth-of-type(2)');
  await d.waitForText(page, 'Graphics adapter = ', 'left: the visitor\'s own first run', 15000);
  expect(!(await sharedLine(page)).shown, 'the line stays after leaving');
  await close();
});
