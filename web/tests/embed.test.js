// The page in another page's frame (?embed): only the picture, filling the frame at 4:3; the keys
// stay with the course page until the frame is clicked, and that click presses nothing.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let site, browser;
before(async () => {
  site = await d.serve(d.config.site);
  browser = await d.chromium();
});
after(async () => {
  await browser.close();
  await site.close();
});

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
