// The page's layout: five screens (with touch where a tablet or phone has it), the picture large,
// the keys beside or under it, the plot in the caption's column (after the caption's sections on
// a laptop's screen), nothing sticking out; the caption and the plot folded away and kept so;
// colours that follow the system; the whole page from the keyboard.
'use strict';
const path = require('node:path');
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

const kSizes = d.kFiveScreens;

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
    const lastTry = document.querySelector('#explain .try li:last-child');
    return {picture: box(document.getElementById('screen-area')), keys, outside,
            plot: plot && shown(plot) ? box(plot) : null,
            tryEnd: shown(lastTry) ? lastTry.getBoundingClientRect().bottom : null,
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


test('five screens: the picture large, the keys beside or under it, the plot in the caption\'s column, nothing sticking out', async () => {
  for (const size of kSizes) {
    const {page, close} = await d.freshPage(browser, {
      width: size.width, height: size.height, hasTouch: size.touch, isMobile: size.touch});
    await page.goto(site.url);
    await d.firstRunToMainScreen(page);
    // Once the layout stands: the plot and the keys placed, the picture fitted.
    await d.waitFor(async () => {
      const before = JSON.stringify(await measure(page));
      await d.settle(page);
      return before === JSON.stringify(await measure(page));
    }, `${size.name}: the layout does not settle`);
    await page.screenshot({path: path.join(d.config.out, `${size.name}.png`)});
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
      // In its top half; on a laptop's screen after the caption's "Try", which comes first.
      const laptop = size.height <= 900;
      expect(plot.left >= seen.picture.right &&
             (laptop ? seen.tryEnd !== null && plot.top >= seen.tryEnd : plot.top < size.height / 2),
             `${size.name}: the plot is not beside the picture ${laptop ? 'after "Try"' : 'in its top half'}: ` +
             `${JSON.stringify(plot)}, "Try" ending at ${seen.tryEnd}`);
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
    await close();
  }
});

test('the caption and the plot fold away and stay so in this browser; colours follow the system', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  const width = () => page.$eval('#screen-area', element => element.getBoundingClientRect().width);
  const plotShown = () => page.$eval('#measure', element => element.getClientRects().length > 0);
  // Once the line on the first-run questions has taken its room under the picture.
  await d.waitForText(page, 'Graphics adapter = ', 'first visit');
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
  await close();
});

test('from the keyboard: Tab reaches the controls, with a visible focus, and the picture again', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(site.url);
  await d.waitForText(page, 'Graphics adapter = ', 'first visit');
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
  expect(!(await d.screenText(page)).includes('Use the + and -'), 'the Enter reached the program');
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
  await d.waitForText(page, 'Use the + and - keys', 'Enter on the picture');
  await close();
});
