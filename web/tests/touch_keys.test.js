// The on-screen keys on a phone, in headless chromium: the keys a question needs only while it
// is asked (Y and N where no graphics mode was found and the program asks whether to go on), and
// "E end" ending the program only at a second tap ("tap again to end"), while the keyboard's E
// ends it at once.
'use strict';
const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const d = require('./driver');
const {screenText, waitForText, waitIn} = d;

// One phone's page for the whole file: each test goes on from where the one before left it.
let site;
let browser;
let page;
let closePage;
before(async () => {
  site = await d.serve(d.config.site);
  browser = await d.chromium();
  ({page, close: closePage} = await d.freshPage(browser, {width: 390, height: 844, hasTouch: true, isMobile: true}));
  await page.goto(`${site.url}?lang=en`);
});
after(async () => {
  await closePage();
  await browser.close();
  await site.close();
});

// The keys shown now on `on` (the phone's page), in order.
function shownKeys(on = page) {
  return on.$$eval('.keypad button', buttons => buttons.filter(button => button.getClientRects().length > 0)
      .map(button => button.dataset.key));
}
async function waitForKeys(wanted, what, on = page) {
  await waitIn(on, `${what}: the keys ${wanted.join(' ')}`, keys => {
    const shown = [...document.querySelectorAll('.keypad button')].filter(button => button.getClientRects().length > 0)
        .map(button => button.dataset.key);
    return shown.join(' ') === keys.join(' ');
  }, wanted).catch(async error => {
    throw new Error(`${error.message}; shown: ${(await shownKeys(on)).join(' ')}`);
  });
}
const kDigits = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', 'Backspace', 'Enter'];
const kCommands = ['C', 'H', 'N', 'P', 'R', 'T', '+', '-', '2', '5', 'E'];
const endCaption = () => page.$eval('[data-key="E"] span', element => element.textContent);

test('the keys each question needs, while it is asked', async () => {
  await waitForText(page, 'Graphics adapter = ', 'first visit');
  await waitForKeys(kDigits, 'the adapter asked');
  await page.keyboard.press('Enter');
  await waitForText(page, 'Use the + and - keys to control the x dimension.', 'calibration');
  await waitForKeys(['+', '-', 'Enter'], 'the ring asked');
  await page.keyboard.press('Enter');
  await waitForText(page, 'double pendulum', 'main screen');
  await waitForKeys(kCommands, 'the main screen');
  await page.tap('[data-key="N"]');
  await waitForText(page, 'length', 'the parameter screen');
  await waitForKeys(kDigits, 'the length ratio asked');
  // Enter on the pad keeps each answer, until the animation runs again.
  for (let answers = 0; !(await screenText(page)).includes("Press 'H' for Help Menu"); ++answers) {
    assert.ok(answers < 12, 'Enter does not bring back the animation');
    await waitForKeys(kDigits, `answer ${answers + 1}`);
    const before = await page.evaluate(() => window.Module._ondrevi2_screen_generation());
    await page.tap('[data-key="Enter"]');
    await waitIn(page, 'the screen after Enter', generation => window.Module._ondrevi2_screen_generation() !== generation, before);
  }
  await waitForKeys(kCommands, 'the main screen again');
});

test('"E end" asks once more; another key, or four seconds, call it off', async () => {
  await page.tap('[data-key="E"]');
  await waitIn(page, '"tap again to end"', () =>
    document.querySelector('[data-key="E"] span').textContent === 'tap again to end');
  assert.equal(await page.$eval('[data-key="E"]', button => button.getAttribute('aria-label')),
               'E: tap E again to end the program');
  assert.ok((await screenText(page)).includes('double pendulum'), 'one tap ended the program');
  // Time runs out.
  await waitIn(page, '"end" again after four seconds', () =>
    document.querySelector('[data-key="E"] span').textContent === 'end');
  // Another key between the two taps.
  await page.tap('[data-key="E"]');
  await waitIn(page, '"tap again to end"', () =>
    document.querySelector('[data-key="E"] span').textContent === 'tap again to end');
  await page.tap('[data-key="P"]');
  await waitForText(page, 'Press any key to continue', 'P after E');
  assert.equal(await endCaption(), 'end');
  await page.tap('[data-key="E"]');
  await page.tap('#screen-area');  // goes on from the pause, and keeps E asking
  await waitForText(page, "Press 'H' for Help Menu", 'after the pause');
  assert.ok(await page.$eval('#ended', element => element.hidden), 'the program ended');
});

test('two taps on "E" end the program; the keyboard\'s E at once', async () => {
  if (await endCaption() !== 'tap again to end') await page.tap('[data-key="E"]');
  await page.tap('[data-key="E"]');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  await page.tap('#start-again');
  await waitForText(page, 'double pendulum', 'started again');
  await waitForKeys(kCommands, 'the main screen');
  assert.equal(await endCaption(), 'end');
  await page.keyboard.press('e');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
});

// A first run on a machine where no graphics mode is found: the program asks whether to go on
// with the Hercules mode, and takes Y or N, Backspace and Enter.
const kQuestion = 'Do you want to continue (Y or N) ? ';
async function herculesQuestion(tag) {
  const opened = await d.freshPage(browser, {width: 390, height: 844, hasTouch: true, isMobile: true});
  await opened.page.goto(d.checkedLink(`${site.url}?lang=${tag}`, 'hercules,ask,'));
  await waitForText(opened.page, kQuestion, 'the Hercules question');
  return opened;
}

test('the Hercules question: Y and N on the pad, the line over it saying what it asks; N, then Enter, ends the program', async () => {
  const {page: asked, close} = await herculesQuestion('en');
  await waitForKeys(['Y', 'N', 'Backspace', 'Enter'], 'the Hercules question', asked);
  const keys = await asked.$$eval('.keypad .answer', buttons => buttons.map(button => {
    const r = button.getBoundingClientRect();
    return {key: button.dataset.key, caption: button.querySelector('span').textContent,
            label: button.getAttribute('aria-label'), width: r.width, height: r.height};
  }));
  assert.deepEqual(keys.map(({key, caption, label}) => ({key, caption, label})), [
    {key: 'Y', caption: 'yes', label: 'Y: yes, go on'},
    {key: 'N', caption: 'no', label: 'N: no, end the program'},
  ]);
  for (const key of keys) assert.ok(key.width >= 44 && key.height >= 44, `${key.key} is ${key.width} x ${key.height}`);
  assert.equal(await asked.$eval('#setup-hint', hint => hint.textContent), d.catalogue('en')['status.setup_hint_yes_no']);
  await asked.tap('.keypad .answer[data-key="N"]');
  await waitForText(asked, `${kQuestion}N`, 'N in the field');
  await asked.tap('[data-key="Backspace"]');
  await waitIn(asked, 'the field empty again', question => !window.Module.UTF8ToString(window.Module._ondrevi2_screen_text())
      .includes(`${question}N`), kQuestion);
  await asked.tap('.keypad .answer[data-key="N"]');
  await waitForText(asked, `${kQuestion}N`, 'N again');
  assert.ok(await asked.$eval('#ended', element => element.hidden), 'N alone ended the program');
  await asked.tap('.keypad .enter');
  await asked.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  await close();
});

test('the Hercules question in German: Y, then Enter, goes on to the ring and its line', async () => {
  const {page: asked, close} = await herculesQuestion('de');
  await waitForKeys(['Y', 'N', 'Backspace', 'Enter'], 'the Hercules question', asked);
  const words = d.catalogue('de');
  assert.deepEqual(await asked.$$eval('.keypad .answer span', spans => spans.map(span => span.textContent)),
                   [words['touch.yes'], words['touch.no']]);
  await asked.tap('.keypad .answer[data-key="Y"]');
  await waitForText(asked, `${kQuestion}Y`, 'Y in the field');
  await asked.tap('.keypad .enter');
  await waitForText(asked, 'Use the + and - keys to control the x dimension.', 'calibration');
  await waitForKeys(['+', '-', 'Enter'], 'the ring asked', asked);
  assert.equal(await asked.$eval('#setup-hint', hint => hint.textContent), words['status.setup_hint']);
  await close();
});
