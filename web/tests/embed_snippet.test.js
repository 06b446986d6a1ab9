// The embed snippet of docs/web.md in a course page, in headless chromium: on a phone (390 px)
// the course page stays as wide as the screen and the frame shows the picture at 80 % or more
// of its width with the keys under it, all inside the frame; on a laptop the frame takes the
// course page's column at 4:3 with the picture filling it.
//
// The phone's course page is left as screenshots in ONDREVI2_TEST_OUT.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const d = require('./driver');
const {firstRunToMainScreen, waitForText, waitIn} = d;

// The snippet as docs/web.md gives it, pointed at the site served here.
function snippet(siteUrl) {
  const doc = fs.readFileSync(path.join(__dirname, '../../docs/web.md'), 'utf8');
  const section = doc.slice(doc.indexOf('## In a course page'));
  const html = /```html\n([\s\S]*?)```/.exec(section)[1];
  assert.ok(html.includes('https://example.org/ondrevi2/index.html?embed'), `the snippet changed: ${html}`);
  return html.replace('https://example.org/ondrevi2/', siteUrl);
}

let site;
let course;
let courseDir;
let browser;
before(async () => {
  site = await d.serve(d.config.site);
  // A course page: a column of text with the snippet in it.
  courseDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-course-'));
  fs.writeFileSync(path.join(courseDir, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Chaos</title><style>body { margin: 0 auto; padding: 0 16px; max-width: 700px; font: 16px serif; }</style></head>
<body><h1>Chaos</h1><p>Two double pendulums, started almost alike:</p>
${snippet(site.url)}
<p>What do you see after ten seconds?</p></body></html>`);
  course = await d.serve(courseDir);
  browser = await d.chromium();
});
after(async () => {
  await browser.close();
  await site.close();
  await course.close();
  fs.rmSync(courseDir, {recursive: true});
});

async function embedded(viewport) {
  const {page, close} = await d.freshPage(browser, viewport);
  await page.goto(course.url);
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await waitForText(frame, 'Graphics adapter = ', 'in the frame');
  return {page, frame, close};
}
// Where the frame is in the course page, and the picture and the shown keys in the frame.
async function seen(page, frame) {
  const course = await page.evaluate(() => {
    const r = document.querySelector('iframe').getBoundingClientRect();
    return {frame: {left: r.left, right: r.right, width: r.width, height: r.height},
            scrollWidth: document.documentElement.scrollWidth, width: innerWidth};
  });
  const inside = await frame.evaluate(() => {
    const box = element => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    return {picture: box(document.getElementById('screen-area')),
            keys: [...document.querySelectorAll('.keypad button')].filter(button => button.getClientRects().length > 0).map(box),
            width: innerWidth, height: innerHeight};
  });
  return {...course, ...inside};
}

test('on a phone: the course page no wider than the screen, the picture 80 % of the frame, the keys under it', async () => {
  const {page, frame, close} = await embedded({width: 390, height: 844, hasTouch: true, isMobile: true});
  for (const screen of ['the first-run question', 'the main screen']) {
    // The keys for the question asked, then the commands.
    if (screen === 'the first-run question') {
      await waitIn(frame, 'the digits', () => document.getElementById('play').dataset.asks === 'number');
    } else {
      await frame.click('#screen-area');
      await frame.evaluate(() => document.getElementById('screen-area').focus());
      await firstRunToMainScreen(page, '', frame);
      await waitIn(frame, 'the commands', () => document.getElementById('play').dataset.asks === 'commands');
    }
    const s = await seen(page, frame);
    await page.screenshot({path: path.join(d.config.out, `embed-390-${screen.replace(/ /g, '-')}.png`)});
    const what = `${screen}: ${JSON.stringify(s.picture)} in ${s.width} x ${s.height}`;
    assert.ok(s.scrollWidth <= 390 && s.frame.right <= 390 && s.frame.left >= 0, `the course page is ${s.scrollWidth} px wide`);
    assert.ok(s.picture.width >= 0.8 * s.width, `${what}: the picture is under 80 % of the frame's width`);
    assert.ok(s.keys.length > 0, `${screen}: no keys`);
    for (const key of s.keys) {
      assert.ok(key.top >= s.picture.bottom - 0.5, `${what}: a key beside the picture, not under it: ${JSON.stringify(key)}`);
      assert.ok(key.bottom <= s.height + 0.5 && key.left >= 0 && key.right <= s.width + 0.5, `${what}: a key outside the frame`);
      assert.ok(key.width >= 44 && key.height >= 44, `${what}: a key of ${key.width} x ${key.height}`);
    }
  }
  await close();
});

test('on a laptop: the frame at 4:3 in the course page\'s column, the picture filling it', async () => {
  const {page, frame, close} = await embedded({width: 1280, height: 800});
  const s = await seen(page, frame);
  assert.ok(Math.abs(s.frame.width - 700) <= 1, `the frame is ${s.frame.width} wide in a column of 700`);
  assert.ok(Math.abs(s.frame.height - s.frame.width * 3 / 4) <= 1, `the frame is ${s.frame.width} x ${s.frame.height}`);
  // The line "Click to use the keys" under it until the frame is clicked.
  assert.ok(s.picture.width >= 0.9 * s.width && s.picture.height >= 0.9 * s.height,
            `the picture is ${JSON.stringify(s.picture)} in ${s.width} x ${s.height}`);
  await close();
});
