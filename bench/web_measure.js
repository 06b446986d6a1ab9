// The browser edition in headless chromium, measured: page load to the first picture, frames
// per second at full speed and with one and two refresh intervals of idle (the program's own
// step count over a measured time), the processor the page takes while the program waits for a
// key and while it runs (from /proc, the renderer processes and the whole browser), and what the
// plot beside the picture adds to that at full speed.
//
//   node bench/web_measure.js SITE_DIR [SECONDS]       (bench/web_measure.sh runs it)
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../web/tests/node_modules/puppeteer-core'));
const {serve, chromiumOptions} = require('../web/tests/static_server');

const siteDir = process.argv[2] || 'build-web/site';
const seconds = Number(process.argv[3] || 20);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const ticksPerSecond = 100;  // USER_HZ on Linux

// User and system ticks of `pid`, and its children by their parent pid.
function processTable() {
  const table = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      table.push({pid: Number(entry), parent: Number(fields[1]),
                  ticks: Number(fields[11]) + Number(fields[12]),
                  renderer: cmdline.includes('--type=renderer')});
    } catch (error) {
      // gone meanwhile
    }
  }
  return table;
}
function browserTicks(rootPid) {
  const table = processTable();
  const inTree = new Set([rootPid]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const p of table) {
      if (!inTree.has(p.pid) && inTree.has(p.parent)) {
        inTree.add(p.pid);
        grew = true;
      }
    }
  }
  let all = 0, renderers = 0;
  for (const p of table) {
    if (!inTree.has(p.pid)) continue;
    all += p.ticks;
    if (p.renderer) renderers += p.ticks;
  }
  return {all, renderers};
}
// Percent of a core over `ms`: the renderers' and the whole browser's.
async function cpuPercent(rootPid, ms) {
  const before = browserTicks(rootPid);
  const start = Date.now();
  await sleep(ms);
  const after = browserTicks(rootPid);
  const elapsed = (Date.now() - start) / 1000;
  const percent = ticks => 100 * ticks / ticksPerSecond / elapsed;
  return {renderer: percent(after.renderers - before.renderers),
          all: percent(after.all - before.all), elapsed};
}
async function cpuOver(rootPid, ms) {
  const cpu = await cpuPercent(rootPid, ms);
  return `renderer ${cpu.renderer.toFixed(2)} %, whole browser ${cpu.all.toFixed(2)} % of a core ` +
         `over ${cpu.elapsed.toFixed(1)} s`;
}
const median = values => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

async function main() {
  const server = await serve(siteDir);
  // The picture alone, so that the canvas is 1280 x 960 whatever the page around it.
  const url = `http://127.0.0.1:${server.address().port}/index.html?embed`;
  const browser = await puppeteer.launch(chromiumOptions());
  const root = browser.process().pid;
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 960});
    const screenText = () => page.evaluate(() => window.Module && Module.calledRun
        ? Module.UTF8ToString(Module._ondrevi2_screen_text()) : '');
    const waitFor = async wanted => {
      const end = Date.now() + 10000;
      let text = '';
      while (Date.now() < end) {
        text = await screenText();
        if (text.includes(wanted)) return text;
        await sleep(10);
      }
      throw new Error(`"${wanted}" not on the screen:\n${text}`);
    };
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

    // The plot's cost: full speed with the plot shown and hidden, alternated, the program's
    // canvas 1280 x 960 in both (the viewport wider by the plot where it is shown).
    const showPlot = async shown => {
      await page.evaluate(wanted => {
        if (document.getElementById('measure').hidden === wanted) document.getElementById('toggle-plot').click();
      }, shown);
      const [width, height] = await page.evaluate(() => {
        const area = document.getElementById('screen-area');
        return [innerWidth - area.clientWidth, innerHeight - area.clientHeight];
      });
      await page.setViewport({width: 1280 + width, height: 960 + height});
      await sleep(1000);
    };
    const plotCpu = {shown: [], hidden: []};
    for (let round = 0; round < 5; round++) {
      for (const shown of [true, false]) {
        await showPlot(shown);
        plotCpu[shown ? 'shown' : 'hidden'].push(await cpuPercent(root, seconds * 250));
      }
    }
    const medianOf = (list, key) => median(list.map(cpu => cpu[key]));
    for (const key of ['renderer', 'all']) {
      const shown = medianOf(plotCpu.shown, key), hidden = medianOf(plotCpu.hidden, key);
      console.log(`CPU at full speed, ${key === 'all' ? 'whole browser' : 'renderer'}: plot shown ` +
                  `${shown.toFixed(2)} %, hidden ${hidden.toFixed(2)} % (medians of 5 alternated, ` +
                  `${(seconds / 4).toFixed(1)} s each): ${(shown / hidden).toFixed(3)} x`);
    }
    await showPlot(false);
    await page.setViewport({width: 1280, height: 1000});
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
    await browser.close();
    server.close();
  }
}
main().catch(error => {
  console.error(error);
  process.exit(1);
});
