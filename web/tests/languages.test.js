// The page in the pupils' languages, in headless chromium: every marked word from the
// language's catalogue, the picker remembered and ?lang= for a link, and the page in German
// (its longest words) and in Arabic (mirrored, the picture not) at seven screens with nothing
// sticking out sideways, every control a target of its own (44 px on a touch screen, 24 px
// elsewhere) and key captions of 13 px; the line beside the picture where the caption is below.
//
// The screenshots of each language and size are left in ONDREVI2_TEST_OUT.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const {after, before, test} = require('node:test');
const d = require('./driver');
const {catalogue, firstRunToMainScreen, waitForText, waitIn} = d;

// The five screens, a laptop's and a projector's.
const kSizes = [...d.kFiveScreens,
  {name: 'laptop-1366x768', width: 1366, height: 768, touch: false},
  {name: 'projector-1920x1080', width: 1920, height: 1080, touch: false},
];

let site;
let url;
let browser;
before(async () => {
  site = await d.serve(d.config.site);
  url = site.url;
  browser = await d.chromium();
});
after(async () => {
  await browser.close();
  await site.close();
});

// A fresh page at `address`; its close() fails on any error the page had.
async function open(address, viewport = {width: 1280, height: 800}) {
  const opened = await d.freshPage(browser, viewport);
  await opened.page.goto(address);
  return opened;
}

// Every element marked with a message: its id, its parameters, what it shows.
function marked(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-t]')].map(element => ({
    id: element.dataset.t, with: element.dataset.tWith || '',
    text: element.textContent,
  })));
}
// The text message `id` of `words` shows with the parameters of a data-t-with.
function expected(words, english, id, withText) {
  let text = words[id] !== undefined ? words[id] : english[id];
  for (const pair of withText.split(/\s+/).filter(Boolean)) {
    const [name, value] = pair.split(/=(.*)/s);
    const shown = value.includes(':') ? value.split(/:(.*)/s)[1] : value;
    text = text.replace(`{${name}}`, shown.startsWith('@') ? (words[shown.slice(1)] || english[shown.slice(1)]) : shown);
  }
  return text;
}

test('every marked word is the language\'s, and <html lang dir> follow it', async () => {
  const english = catalogue('en');
  for (const [tag, dir] of [['en', 'ltr'], ['de', 'ltr'], ['pl', 'ltr'], ['ar', 'rtl'], ['zh-Hans', 'ltr']]) {
    const {page, close} = await open(`${url}?lang=${tag}`);
    await waitForText(page, 'Graphics adapter = ', `${tag}: first visit`);
    const words = catalogue(tag);
    const seen = await marked(page);
    assert.ok(seen.length > 60, `${tag}: only ${seen.length} marked elements`);
    for (const element of seen) {
      assert.equal(element.text.replace(/\s+/g, ' ').trim(),
                   expected(words, english, element.id, element.with).replace(/\s+/g, ' ').trim(),
                   `${tag}: ${element.id}`);
    }
    const html = await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]);
    assert.deepEqual(html, [tag, dir]);
    // Words the modules write: the on-screen keys' captions and the share button.
    const keyE = await page.$eval('#command-keys [data-key="E"] span', element => element.textContent);
    assert.equal(keyE, words['touch.e']);
    assert.equal(await page.$eval('#share-run', element => element.textContent), words['share.button']);
    await close();
  }
});

test('the picker changes the language at once and is remembered; ?lang= wins for a link', async () => {
  const {page, close} = await open(url);
  await waitForText(page, 'Graphics adapter = ', 'first visit');
  const offered = await page.$$eval('#language option', options => options.map(option => option.value));
  assert.deepEqual(offered, ['en', 'de', 'fr', 'es', 'it', 'pt', 'nl', 'pl', 'cs', 'ar', 'zh-Hans']);
  await page.select('#language', 'ar');
  const arabic = catalogue('ar');
  await waitIn(page, 'the caption in Arabic', title => document.getElementById('caption-title').textContent === title,
                  arabic['caption.title']);
  assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
  // The program went on: the picker took no key of it.
  await page.reload();
  await waitForText(page, 'Graphics adapter = ', 'after the reload');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'ar', 'the choice is not remembered');
  await page.goto(`${url}?lang=de`);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'de', '?lang=de does not set the language');
  // Choosing again on a page with ?lang= changes the address, so that a reload keeps it.
  await page.select('#language', 'fr');
  assert.equal(new URL(page.url()).searchParams.get('lang'), 'fr');
  await close();
});

// The page's controls as shown: buttons, links, lists, fields, summaries; the key captions; what
// sticks out sideways; where the picture, the keys and the caption are.
function layout(page) {
  return page.evaluate(() => {
    const box = element => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    const shown = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden' &&
        !element.closest('.visually-hidden');
    const controls = [...document.querySelectorAll('button, a[href], select, input, summary')].filter(shown)
        .map(element => ({what: element.id || element.dataset.key || element.textContent.trim().slice(0, 30), ...box(element)}));
    const outside = [...document.body.querySelectorAll('*')].filter(shown)
        .filter(element => { const r = element.getBoundingClientRect(); return r.width > 0 && (r.left < -0.5 || r.right > innerWidth + 0.5); })
        .map(element => element.id || element.tagName);
    const captions = [...document.querySelectorAll('.keypad span')].filter(shown)
        .map(element => parseFloat(getComputedStyle(element).fontSize));
    const transforms = ['screen', 'screen-area', 'picture-cell', 'play'].map(id => {
      const style = getComputedStyle(document.getElementById(id));
      return `${style.transform} ${style.scale}`;
    });
    const note = document.getElementById('picture-note');
    return {controls, outside, captions, transforms, scrollWidth: document.documentElement.scrollWidth,
            picture: box(document.getElementById('screen-area')),
            commands: shown(document.getElementById('command-keys')) ? box(document.getElementById('command-keys')) : null,
            caption: box(document.getElementById('caption')),
            note: shown(note) ? box(note) : null};
  });
}
// Which side of the picture the keys or the caption stand on in German, by size.
const sideInGerman = {};
function apart(a, b) {
  return Math.max(a.left - b.right, b.left - a.right, a.top - b.bottom, b.top - a.bottom);
}

for (const tag of ['de', 'ar']) {
  test(`${tag} at seven screens: nothing sticks out, every control a target of its own`, async () => {
    for (const size of kSizes) {
      const {page, close} = await open(`${url}?lang=${tag}`, {
        width: size.width, height: size.height, hasTouch: size.touch, isMobile: size.touch});
      await firstRunToMainScreen(page);
      await waitIn(page, 'the keys for the main screen', () => document.getElementById('play').dataset.asks === 'commands');
      await page.screenshot({path: path.join(d.config.out, `${tag}-${size.name}.png`)});
      const seen = await layout(page);
      const what = `${tag} ${size.name}`;
      assert.ok(seen.scrollWidth <= size.width && seen.outside.length === 0,
                `${what}: wider than the screen: ${seen.scrollWidth}, ${seen.outside.join(' ')}`);
      assert.ok(seen.controls.length >= 10, `${what}: only ${seen.controls.length} controls found`);
      const least = size.touch ? 44 : 24;
      for (const control of seen.controls) {
        assert.ok(control.height >= least - 0.01 && (!size.touch || control.width >= least - 0.01),
                  `${what}: "${control.what}" is ${control.width} x ${control.height}`);
      }
      for (let i = 0; i < seen.controls.length; ++i) {
        for (let j = i + 1; j < seen.controls.length; ++j) {
          assert.ok(apart(seen.controls[i], seen.controls[j]) >= 2,
                    `${what}: "${seen.controls[i].what}" and "${seen.controls[j].what}" touch`);
        }
      }
      for (const px of seen.captions) assert.ok(px >= 13, `${what}: a key caption of ${px} px`);
      assert.ok(seen.transforms.every(transform => transform === 'none none'), `${what}: the picture is transformed: ${seen.transforms}`);
      if (size.touch) {
        // The line of what one sees, and the way to the caption, in the first screen.
        assert.ok(seen.note && seen.note.bottom <= size.height && seen.note.top >= 0, `${what}: the line beside the picture is at ${JSON.stringify(seen.note)}`);
      }
      // Mirrored in Arabic: what stands beside the picture (the keys, the caption) is on the
      // other side of it than in German.
      const beside = seen.commands && seen.commands.bottom > seen.picture.top && seen.commands.top < seen.picture.bottom
          ? seen.commands : seen.caption.top < seen.picture.bottom ? seen.caption : null;
      const side = beside && (beside.right <= seen.picture.left + 0.5 ? 'left' : 'right');
      if (tag === 'de') sideInGerman[size.name] = side;
      if (tag === 'ar' && sideInGerman[size.name]) {
        assert.ok(side !== null && side !== sideInGerman[size.name], `${what}: not mirrored: ${side} of the picture, as in German`);
      }
      await close();
    }
  });
}

test('on a phone, "What am I seeing?" beside the picture opens the caption, unfolded', async () => {
  const {page, close} = await open(`${url}?lang=de`, {width: 390, height: 844, hasTouch: true, isMobile: true});
  await firstRunToMainScreen(page);
  await page.tap('#fold-caption');
  await page.tap('#what-am-i-seeing');
  await waitIn(page, 'the caption in view', () => {
    const r = document.getElementById('caption-title').getBoundingClientRect();
    return !document.getElementById('caption-body').hidden && r.top >= 0 && r.bottom <= innerHeight;
  });
  await close();
});

// On a laptop's screen the caption's column holds the caption's sections or the plot, not both:
// the sections come first, and "plot" scrolls the column to the plot.
test('a laptop with the plot: "What you see", "Watch for" and "Try" without scrolling, the plot after them', async () => {
  for (const [tag, width, height] of [['en', 1280, 800], ['en', 1366, 768], ['de', 1280, 800], ['de', 1366, 768]]) {
    const {page, close} = await open(`${url}?lang=${tag}`, {width, height});
    await firstRunToMainScreen(page);
    await page.screenshot({path: path.join(d.config.out, `${tag}-laptop-${width}x${height}-plot.png`)});
    const where = () => page.evaluate(() => {
      const box = selector => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
      };
      return {title: box('#caption-title'), tryEnd: box('#explain .try li:last-child').bottom,
              plot: box('#measure .plot-area'), picture: box('#screen-area'),
              pressed: document.getElementById('toggle-plot').getAttribute('aria-pressed'),
              scrolled: document.scrollingElement.scrollTop};
    });
    const seen = await where();
    const what = `${tag} ${width} x ${height}: ${JSON.stringify(seen)}`;
    assert.ok(seen.pressed === 'true' && seen.plot.width >= 300 && seen.plot.height >= 140,
              `${what}: the plot is not shown large enough`);
    assert.ok(seen.scrolled === 0 && seen.title.top >= 0 && seen.tryEnd <= height,
              `${what}: "Try" is not all in the first screen`);
    assert.ok(seen.plot.top >= seen.tryEnd && seen.plot.left >= seen.picture.right,
              `${what}: the plot is not beside the picture after "Try"`);
    await page.click('#toggle-plot');
    await page.click('#toggle-plot');
    const asked = await where();
    assert.ok(asked.plot.top >= 0 && asked.plot.bottom <= height,
              `${tag} ${width} x ${height}: "plot" did not bring the plot into view: ${JSON.stringify(asked.plot)}`);
    await close();
  }
});

test('a laptop without the plot: "What you see", "Watch for" and "Try" without scrolling', async () => {
  for (const [tag, width, height] of [['en', 1280, 800], ['en', 1366, 768], ['de', 1280, 800], ['de', 1366, 768]]) {
    const {page, close} = await open(`${url}?lang=${tag}`, {width, height});
    await firstRunToMainScreen(page);
    await page.click('#toggle-plot');
    const bottom = await page.$eval('#explain .try li:last-child', element => element.getBoundingClientRect().bottom);
    assert.ok(bottom <= height, `${tag} ${width} x ${height}: "Try" ends at ${bottom}`);
    await page.click('#toggle-plot');
    await close();
  }
});
