// The caption follows the adapter answered at the first run, in headless chromium: VGA's and
// EGA's colours named as the screen draws them, CGA's one colour on black said as it is, with how
// to read the two pendulums there, in English and in German; and back to colours when the
// display is asked for again.
'use strict';
const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const d = require('./driver');
const {catalogue, firstRunToMainScreen, waitIn} = d;

let site;
let browser;
before(async () => {
  site = await d.serve(d.config.site);
  browser = await d.chromium();
});
after(async () => {
  await browser.close();
  await site.close();
});

// What the caption says of the pendulums: the legend's lines and notes shown, and "Watch for".
function caption(page) {
  return page.evaluate(() => {
    const shown = element => element.getClientRects().length > 0;
    return {
      legend: [...document.querySelectorAll('#explain .legend li')].filter(shown).map(li => li.textContent.trim()),
      note: shown(document.getElementById('mono-note')) ? document.getElementById('mono-note').textContent : null,
      watch: document.getElementById('watch-for').textContent,
    };
  });
}
const fill = (text, params) => text.replace(/\{(\w+)\}/g, (whole, name) => params[name]);
function colourCaption(words) {
  return {legend: [fill(words['caption.legend_a_colour'], {omega: '7'}), fill(words['caption.legend_b_colour'], {omega: '7.01'})],
          note: null, watch: words['caption.watch_colour']};
}
function monoCaption(words) {
  return {legend: [fill(words['caption.legend_mono'], {omegaA: '7', omegaB: '7.01'})],
          note: words['caption.mono_note'], watch: words['caption.watch_mono']};
}

const kCases = [
  // language, adapter typed at "Graphics adapter = ", the caption
  ['en', '', 'VGA', colourCaption],
  ['en', '2', 'EGA', colourCaption],
  ['en', '1', 'CGA', monoCaption],
  ['de', '1', 'CGA', monoCaption],
  ['de', '3', 'VGA', colourCaption],
];
for (const [tag, typed, adapter, wanted] of kCases) {
  test(`${adapter} in ${tag}: the caption names what the screen shows`, async () => {
    const {page, close} = await d.freshPage(browser);
    await page.goto(`${site.url}?lang=${tag}`);
    await firstRunToMainScreen(page, typed);
    const words = catalogue(tag);
    const expected = wanted(words);
    await waitIn(page, `${adapter}: the caption's legend`, first => {
      const li = document.querySelector('#explain .legend li');
      return li.textContent.trim() === first;
    }, expected.legend[0]);
    assert.deepEqual(await caption(page), expected);
    if (adapter === 'CGA') {
      // The display asked for again, VGA this time: the colours come back.
      await page.click('#ask-display');
      await firstRunToMainScreen(page, '3');
      const colours = colourCaption(words);
      await waitIn(page, 'VGA after CGA: the colour legend', first =>
        document.querySelector('#explain .legend li').textContent.trim() === first, colours.legend[0]);
      assert.deepEqual(await caption(page), colours);
    }
    await close();
  });
}
