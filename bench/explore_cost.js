// What the Explore view costs: the program's page at full speed with the view shown and its
// pendulum animating, and with the view opened and closed again, each as a ratio to the same page
// without it, measured in the same round so that the load of the machine falls out, in an order
// that turns from round to round. Each page in a tab of its own, 1280 x 2000 so that the
// program's picture and the view are both on screen; only the one measured runs (the others
// paused, their view in a tab behind). Processor time of the whole browser and its renderers
// from /proc; medians over the rounds at the end.
//
//   node bench/explore_cost.js SITE_DIR [ROUNDS] [SECONDS]
//   (bench/explore_cost.sh runs it)
'use strict';
const {cpuOver, openSite, pairedRounds, screenReader, sleep, toMainScreen} = require('./browser_bench');

const siteDir = process.argv[2] || 'build-web/site';
const rounds = Number(process.argv[3] || 5);
const seconds = Number(process.argv[4] || 10);
const kViewport = {width: 1280, height: 2000};

async function main() {
  const {url, browser, root, page, close} = await openSite(siteDir, {viewport: kViewport});
  try {
    const entries = [];
    for (const name of ['page alone', 'Explore shown, animating', 'Explore opened, closed']) {
      const tab = entries.length === 0 ? page : await browser.newPage();
      await tab.setViewport(kViewport);
      await tab.bringToFront();
      // A start that never flips runs to the 20 s limit: over 16 s of animation.
      await tab.goto(name === 'page alone' ? url : url + '#explore=until=flip&omega=0&angle1=0.3');
      await toMainScreen(tab);
      if (name !== 'page alone') {
        await tab.waitForFunction(() => document.getElementById('explore-status').dataset.state === 'running');
        if (name.includes('closed')) await tab.click('#show-explore');
      }
      await tab.evaluate(() => window.scrollTo(0, 0));
      await tab.focus('#screen-area');
      await tab.keyboard.press('p');
      await screenReader(tab).waitFor('integrations');
      entries.push({name, tab, animating: name.includes('animating')});
    }
    await sleep(5000);

    const steps = async tab => {
      await tab.keyboard.press('p');
      const text = await screenReader(tab).waitFor('integrations');
      await tab.keyboard.press('x');
      return Number(/-- +(\d+) +integrations/.exec(text)[1]);
    };
    const measure = async ({tab, animating}) => {
      await tab.bringToFront();
      await tab.focus('#screen-area');
      await tab.keyboard.press('x');
      // A fresh start of the view's pendulum, which goes on for 20 s of its time.
      if (animating) await tab.evaluate(() => document.querySelector('#explore-form button[type=submit]').click());
      await sleep(1000);
      const before = await steps(tab);
      const start = Date.now();
      const cpu = await cpuOver(root, seconds * 1000);
      const frames = (await steps(tab) - before) / ((Date.now() - start) / 1000);
      const state = await tab.$eval('#explore-status', s => s.dataset.state);
      await tab.keyboard.press('p');
      await screenReader(tab).waitFor('integrations');
      return {cpu, frames, note: `view ${state}`};
    };

    const paired = pairedRounds(entries.map(e => e.name), {baseline: 'page alone', rate: 'steps a second'});
    for (let round = 1; round <= rounds; round++) {
      // Each round in another order, so that what comes first or after a pause falls out too.
      const order = entries.map((_, k) => entries[(k + round) % entries.length]);
      const measured = new Map();
      for (const entry of order) measured.set(entry.name, await measure(entry));
      paired.add(round, new Map(entries.map(e => [e.name, measured.get(e.name)])));
    }
    paired.report(rounds, 'the page alone');
  } finally {
    await close();
  }
}
main().catch(error => {
  console.error(error);
  process.exit(1);
});
