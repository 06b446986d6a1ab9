// The browser edition in headless chromium, measured: page load to the first picture, frames
// per second at full speed and with one and two refresh intervals of idle (the program's own
// step count over a measured time), the processor the page takes while the program waits for a
// key and while it runs (from /proc, the renderer processes and the whole browser), and what the
// plot beside the picture adds to that at full speed on the whole page.
//
//   node bench/web_measure.js SITE_DIR [SECONDS]       (bench/web_measure.sh runs it)
'use strict';
const {cpuOver: cpuFigures, describeCpu, median, openSite, screenReader, sleep} =
    require('./browser_bench');

const siteDir = process.argv[2] || 'build-web/site';
const seconds = Number(process.argv[3] || 20);
const cpuOver = async (rootPid, ms) => describeCpu(await cpuFigures(rootPid, ms));

async function main() {
  // The picture alone, so that it is 1280 x 960 whatever the page around it; the whole
  // page for the plot's cost.
  const {url, root, page, close} =
      await openSite(siteDir, {path: 'index.html?embed', viewport: {width: 1280, height: 960}});
  const pageUrl = url.replace(/\?embed$/, '');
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

    // The plot's cost: the whole page at full speed with the plot shown and hidden, alternated.
    // The caption's column stands beside the picture either way, so the program's picture is
    // 1280 x 960 in both and only the plot differs.
    await page.goto(pageUrl);
    await waitFor('double pendulum');
    for (let attempt = 0; ; attempt++) {
      const [width, height, viewWidth, viewHeight] = await page.evaluate(() => {
        const area = document.getElementById('screen-area').getBoundingClientRect();
        return [area.width, area.height, innerWidth, innerHeight];
      });
      if (width === 1280 && height === 960) break;
      if (attempt === 4) throw new Error(`the picture is ${width} x ${height}, not 1280 x 960`);
      await page.setViewport({width: viewWidth + 1280 - width, height: viewHeight + 960 - height});
    }
    const showPlot = async shown => {
      await page.evaluate(wanted => {
        if (document.getElementById('measure').hidden === wanted) document.getElementById('toggle-plot').click();
      }, shown);
      await sleep(1000);
    };
    // Ten pairs, the order turned each time, so that neither side always follows the other; the
    // ratio of each pair keeps the machine's drift out of the comparison.
    const kPairs = 10;
    const plotCpu = {shown: [], hidden: []};
    for (let pair = 0; pair < kPairs; pair++) {
      for (const shown of pair % 2 === 0 ? [true, false] : [false, true]) {
        await showPlot(shown);
        plotCpu[shown ? 'shown' : 'hidden'].push(await cpuFigures(root, seconds * 250));
      }
    }
    for (const key of ['renderer', 'all']) {
      const shown = plotCpu.shown.map(cpu => cpu[key]), hidden = plotCpu.hidden.map(cpu => cpu[key]);
      const ratios = shown.map((value, i) => value / hidden[i]);
      console.log(`CPU at full speed, ${key === 'all' ? 'whole browser' : 'renderer'}: plot shown ` +
                  `${median(shown).toFixed(2)} %, hidden ${median(hidden).toFixed(2)} % (medians of ` +
                  `${kPairs} pairs of ${(seconds / 4).toFixed(1)} s); shown / hidden, pair by pair: ` +
                  `median ${median(ratios).toFixed(3)} x (${Math.min(...ratios).toFixed(2)} to ` +
                  `${Math.max(...ratios).toFixed(2)})`);
    }
    await showPlot(true);
    await page.setViewport({width: 1280, height: 960});
    await page.goto(url);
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
