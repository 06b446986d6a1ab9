// The picture on the page is the desktop build's, pixel for pixel: the paused screen and the
// help page in modes 12, 9, 2 and 3 (the canvas holding the screen's pixels once along a side
// the browser repeats whole), at two device pixels to the pixel, and the help page reached from
// the on-screen keys.
'use strict';
const {test} = require('node:test');
const d = require('./driver');
const {expect, kVideoDat} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

// A page with video.dat `dat` kept, on the main screen, its picture twice the VGA screen.
async function withVideoDat(dat, viewport = {width: 1280, height: 1000}) {
  const opened = await d.freshPage(browser, viewport);
  const {page} = opened;
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  if (dat !== kVideoDat) {
    await d.storeVideoDat(page, dat);
    await page.reload();
    await d.waitForText(page, 'double pendulum', 'with the video.dat kept');
  }
  return opened;
}

test('"P" pauses, and the page shows the desktop picture of that step', async () => {
  const {page, close} = await withVideoDat(kVideoDat);
  await d.twiceTheScreen(page);
  const steps = await d.pause(page);
  await page.screenshot({path: `${d.config.out}/4-paused.png`});
  await d.expectShown(page, `paused-${steps}`,
                      d.desktopPicture(`paused-${steps}`, `{enter}{enter}{idle ${steps - 1}}P`, null));
  await close();
});

const modes = [
  {mode: 12, dat: kVideoDat, adapter: 'vga', canvas: '640 x 480'},
  {mode: 9, dat: ' 2             1.9 \r\n', adapter: 'vga', canvas: '640 x 960'},
  {mode: 2, dat: ' 1             2.3 \r\n', adapter: 'vga', canvas: '640 x 960'},
  {mode: 3, dat: ' 4             3.1 \r\n', adapter: 'hercules', canvas: '1280 x 960'},
];
for (const {mode, dat, adapter, canvas} of modes) {
  test(`mode ${mode}: the page shows the desktop pictures of the paused screen and the help page`, async () => {
    const {page, close} = await withVideoDat(dat);
    // From a start of its own: the reload's first frames are the desktop run's first.
    await page.reload();
    await d.waitForText(page, 'double pendulum', `mode ${mode}`);
    await d.twiceTheScreen(page);
    await d.framesPass(page, 15);
    const steps = await d.pause(page);
    expect(await d.canvasSize(page) === canvas, `mode ${mode}: the canvas is ${await d.canvasSize(page)}`);
    await d.expectShown(page, `mode-${mode}-paused-${steps}`,
                        d.desktopPicture(`mode-${mode}-paused-${steps}`, `{idle ${steps - 1}}P`, dat, adapter));
    await page.keyboard.press('x');
    await page.keyboard.press('h');
    await d.waitForText(page, 'H  --  display this menu', `mode ${mode}: help page`);
    await page.screenshot({path: `${d.config.out}/mode-${mode}-help.png`});
    await d.expectShown(page, `mode-${mode}-help`, d.desktopPicture(`mode-${mode}-help`, '{idle 5}H', dat, adapter));
    await page.keyboard.press('x');
    await d.waitForText(page, "Press 'H' for Help Menu", `mode ${mode}: main screen after help`);
    await close();
  });
}

// A phone's or a laptop's display: the picture 640 x 480 of the page's pixels, 1280 x 960
// device pixels, the canvas the screen's own pixels, repeated by the browser.
test('at two device pixels to the pixel the page shows the desktop picture, repeated by the browser', async () => {
  const {page, close} = await withVideoDat(kVideoDat, {width: 1280, height: 1000, deviceScaleFactor: 2});
  await page.reload();
  await d.waitForText(page, 'double pendulum', 'two device pixels to the pixel');
  await d.twiceTheScreen(page, 640);
  await d.framesPass(page, 15);
  const steps = await d.pause(page);
  expect(await d.canvasSize(page) === '640 x 480', `the canvas is ${await d.canvasSize(page)}`);
  await d.expectShown(page, `ratio-2-paused-${steps}`,
                      d.desktopPicture(`paused-${steps}`, `{idle ${steps - 1}}P`, kVideoDat));
  await close();
});

test('"H" on the on-screen keys shows the help page', async () => {
  const {page, close} = await withVideoDat(kVideoDat);
  await page.click('#toggle-keys');
  await page.evaluate(() => document.querySelector('.keypad button[data-key="H"]')
      .dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, cancelable: true})));
  await d.waitForText(page, 'H  --  display this menu', 'help page');
  await page.screenshot({path: `${d.config.out}/5-help.png`});
  await page.click('#toggle-keys');
  await page.keyboard.press('x');  // back to the main screen
  await d.waitForText(page, "Press 'H' for Help Menu", 'main screen after help');
  await close();
});
