// What the browser benchmarks share: the site served and headless chromium on it, the program's
// screen read as text, and the processor time the browser takes, from /proc: its renderer
// processes and the whole browser (the process and everything it started).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../web/tests/node_modules/puppeteer-core'));
const {serve, chromiumOptions} = require('../web/tests/static_server');

const ticksPerSecond = 100;  // USER_HZ on Linux
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// User and system ticks of every process, its parent and whether it is a renderer.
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

// The ticks of `rootPid` and its descendants: all of them, and the renderers'.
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

// Percent of one core over `ms` from now: {renderer, all, seconds}.
async function cpuOver(rootPid, ms) {
  const before = browserTicks(rootPid);
  const start = Date.now();
  await sleep(ms);
  const after = browserTicks(rootPid);
  const seconds = (Date.now() - start) / 1000;
  const percent = ticks => 100 * ticks / ticksPerSecond / seconds;
  return {renderer: percent(after.renderers - before.renderers), all: percent(after.all - before.all),
          seconds};
}

// The same as a line of text.
function describeCpu(cpu) {
  return `renderer ${cpu.renderer.toFixed(2)} %, whole browser ${cpu.all.toFixed(2)} % of a core ` +
         `over ${cpu.seconds.toFixed(1)} s`;
}

// The site served on 127.0.0.1 and a page of headless chromium for it (`path` on the site, at
// `viewport`, 1280 x 1000 unless told).
async function openSite(siteDir, {path: sitePath = '', viewport = {width: 1280, height: 1000}} = {}) {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/${sitePath}`;
  const browser = await puppeteer.launch(chromiumOptions());
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const close = async () => {
    await browser.close();
    server.close();
  };
  return {url, browser, root: browser.process().pid, page, close};
}

// The program's screen on `page` as text, and a wait of up to 10 s for `wanted` on it.
function screenReader(page) {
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
  return {screenText, waitFor};
}

// `page` on the main screen: the first visit of a site answers the display's two questions with
// Enter, a later one finds video.dat kept and starts there.
async function toMainScreen(page) {
  const {screenText, waitFor} = screenReader(page);
  let text = '';
  for (const end = Date.now() + 15000; Date.now() < end && !/Graphics adapter|double pendulum/.test(text);) {
    text = await screenText();
    await sleep(50);
  }
  if (text.includes('Graphics adapter')) {
    await page.keyboard.press('Enter');
    await waitFor('Use the + and -');
    await page.keyboard.press('Enter');
  }
  await waitFor('double pendulum');
}

// Paired rounds of pages measured in turn: each round's processor time of every page as a ratio
// to the round's `baseline`, a line per round, and at the end the medians with their range.
// `rate` names what a page's frames count ("steps a second"); a result's `note` follows it.
function pairedRounds(names, {baseline, rate}) {
  const figures = new Map(names.map(name => [name, {ratio: [], renderer: [], all: [], frames: []}]));
  return {
    // `results`: the round's {cpu, frames, note} by name.
    add(round, results) {
      const base = results.get(baseline);
      const parts = [];
      for (const [name, {cpu, frames, note}] of results) {
        const f = figures.get(name);
        f.ratio.push(cpu.all / base.cpu.all);
        f.renderer.push(cpu.renderer / base.cpu.renderer);
        f.all.push(cpu.all);
        f.frames.push(frames);
        parts.push(`${name} ${cpu.all.toFixed(1)} % (renderer ${cpu.renderer.toFixed(1)} %), ` +
                   `${frames.toFixed(2)} ${rate}${note ? `, ${note}` : ''}`);
      }
      const load = fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
      console.log(`round ${round} (load ${load}): ${parts.join('; ')}`);
    },
    // `against`: the baseline as the report names it ("the page alone").
    report(rounds, against) {
      const range = values => `${Math.min(...values).toFixed(3)} to ${Math.max(...values).toFixed(3)}`;
      console.log(`medians of ${rounds} rounds, whole browser as a ratio to ${against} (renderers alone):`);
      for (const [name, f] of figures) {
        console.log(`  ${name}: ${median(f.ratio).toFixed(3)}x (${range(f.ratio)}; renderers ` +
                    `${median(f.renderer).toFixed(3)}x), ${median(f.all).toFixed(1)} % of a core, ` +
                    `${Math.min(...f.frames).toFixed(2)} to ${Math.max(...f.frames).toFixed(2)} ${rate}`);
      }
    },
  };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

module.exports = {cpuOver, describeCpu, median, openSite, pairedRounds, screenReader, sleep, toMainScreen};
