// What the page tests share: numbered checks that stop at the first failure, and the program's
// screen read as text from a page (or a frame) of the browser edition.
'use strict';

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

let step = 0;
async function check(name, body) {
  step += 1;
  try {
    await body();
    console.log(`ok ${step} - ${name}`);
  } catch (error) {
    console.log(`not ok ${step} - ${name}: ${error.message}`);
    throw error;
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The screen as the program's own reader gives it ('' before the program runs); `frame` is a
// page or a frame.
function screenText(frame) {
  return frame.evaluate(() => window.Module && Module.calledRun
      ? Module.UTF8ToString(Module._ondrevi2_screen_text()) : '');
}

async function waitForText(frame, wanted, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let text = '';
  while (Date.now() < end) {
    text = await screenText(frame);
    if (text.includes(wanted)) return text;
    await sleep(20);
  }
  throw new Error(`${what}: "${wanted}" not on the screen; it shows:\n${text}`);
}

// A hash of the canvas's pixels: it changes while the program animates.
function canvasDigest(frame) {
  return frame.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0;
    for (let i = 0; i < data.length; i += 4) hash = (hash * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) | 0;
    return hash;
  });
}

async function expectAnimating(frame, what) {
  const first = await canvasDigest(frame);
  await sleep(300);
  expect(first !== await canvasDigest(frame), `${what}: the canvas does not change`);
}

module.exports = {sleep, check, expect, screenText, waitForText, canvasDigest, expectAnimating};

// The first run's questions typed on `page`: the adapter as `adapter` ('' takes the one found,
// VGA), the ring left as it is; resolves once the main screen shows in `frame` (the page, or
// the frame of it the program runs in).
async function firstRunToMainScreen(page, adapter = '', frame = page) {
  await waitForText(frame, 'Graphics adapter = ', 'first visit');
  if (adapter) await page.keyboard.type(adapter);
  await page.keyboard.press('Enter');
  await waitForText(frame, 'Use the + and - keys to control the x dimension.', 'calibration');
  await page.keyboard.press('Enter');
  await waitForText(frame, 'double pendulum', 'main screen');
}

// Waits until `predicate` (run in `frame`, with `args`) holds; `what` says in the error which
// condition never came.
async function waitUntil(frame, what, predicate, ...args) {
  try {
    await frame.waitForFunction(predicate, {timeout: 10000, polling: 50}, ...args);
  } catch (error) {
    throw new Error(`${what}: not within 10 s`);
  }
}

module.exports.firstRunToMainScreen = firstRunToMainScreen;
module.exports.waitUntil = waitUntil;
