// The browser edition in headless chromium, measured: page load to the first picture, frames
// per second at full speed and with one and two refresh intervals of idle (the program's own
// step count over a measured time), and the processor the page takes while the program waits
// for a key and while it runs (from /proc, the renderer processes and the whole browser).
//
//   node bench/web_measure.js SITE_DIR [SECONDS]       (bench/web_measure.sh runs it)
'use strict';
const {cpuOver: cpuFigures, describeCpu, median, openSite, screenReader, sleep} =
    require('./browser_bench');

const siteDir = process.argv[2] || 'build-web/site';
const seconds = Number(process.argv[3] || 20);
const cpuOver = async (rootPid, ms) => describeCpu(await cpuFigures(rootPid, ms));

async function main() {
  // The picture alone, so that the canvas is 1280 x 960 whatever the page around it.
  const {url, root, page, close} =
      await openSite(siteDir, {path: 'index.html?embed', viewport: {width: 1280, height: 960}});
  try {
    const {waitFor} = screenReader(page);
    const firstPicture = () => page.evaluate(async () => {
      for (;;) {
        const mark = performance.getEntriesByName('ondrevi2-first-picture')[0];
        if (mark) return mark.startTime;
        await new Promise(resolve => setTimeout(resolve, 5));
      }
    });
    const steps = async () => {
      await page.keyboard.press('p');
      const text = await waitFor('integrations');
      return Number(/-- +(\d+) +integrations/.exec(text)[1]);
    };
    // Steps per second over `ms`, from a pause to a pause.
    const framesPerSecond = async ms => {
      const n1 = await steps();
      await page.keyboard.press('x');
      const t1 = Date.now();
      await sleep(ms);
      const t2 = Date.now();
      const n2 = await steps();
      await page.keyboard.press('x');
      return ((n2 - n1) / ((t2 - t1) / 1000)).toFixed(2);
    };

    await page.goto(url);
    console.log(`first visit: first picture (the adapter dialog) at ${(await firstPicture()).toFixed(0)} ms`);
    console.log(`canvas: ${await page.$eval('#screen', canvas => `${canvas.width} x ${canvas.height}`)}`);
    await waitFor('Graphics adapter');
    await sleep(3000);  // the browser optimises the module in the background at first
    console.log(`CPU in the adapter dialog: ${await cpuOver(root, seconds * 500)}`);
    await page.keyboard.press('Enter');
    await waitFor('Use the + and -');
    await page.keyboard.press('Enter');
    await waitFor('double pendulum');

    const loads = [];
    for (let i = 0; i < 7; i++) {
      await page.reload();
      loads.push(await firstPicture());
    }
    console.log(`reload to the first picture (main screen): median ${median(loads).toFixed(0)} ms ` +
                `of 7 (${loads.map(t => t.toFixed(0)).join(', ')})`);
    await waitFor('double pendulum');
    await sleep(500);

    console.log(`full speed: ${await framesPerSecond(seconds * 1000)} frames a second`);
    console.log(`CPU at full speed: ${await cpuOver(root, seconds * 500)}`);
    await page.keyboard.press('p');
    await waitFor('integrations');
    console.log(`CPU paused: ${await cpuOver(root, seconds * 500)}`);
    await page.keyboard.press('x');
    for (const slower of ['-', '--']) {
      await page.keyboard.press('r');
      for (const key of slower) await page.keyboard.press(key);
      await sleep(300);
      console.log(`idle of ${slower.length} refresh interval(s): ${await framesPerSecond(seconds * 500)} frames a second`);
    }
  } finally {
    await close();
  }
}
main().catch(error => {
  console.error(error);
  process.exit(1);
});
