// What the page costs while the program runs at full speed, as a ratio to a plain page measured
// in the same round, so that the load of the machine falls out: the plain page puts a 640 x 480
// picture into a canvas and draws it twice as large at every animation frame, the obvious way.
// Beside them, the least a page can do: one small rectangle put a frame into a 1280 x 960 canvas,
// the same into a 640 x 480 canvas the browser shows twice as large, and a page that only asks
// for animation frames. The program's page is measured as it comes (1280 x 1000, the caption
// beside the picture) and as the picture alone (index.html?embed, 1280 x 960), from each site
// given (a build to compare with: another site folder, served on a port of its own). Processor
// time of the whole browser and of its renderers from /proc; the program's own frames a second
// (steps between two pauses) and the plain pages' animation frames a second. Medians over the
// rounds at the end.
//
//   node bench/page_present.js SITE_DIR [ROUNDS] [SECONDS] [OTHER_SITE_DIR...]
//   (bench/page_present.sh runs it)
'use strict';
const {cpuOver, openSite, pairedRounds, screenReader, sleep, toMainScreen} = require('./browser_bench');
const {serve} = require('../web/tests/static_server');

const siteDir = process.argv[2] || 'build-web/site';
const rounds = Number(process.argv[3] || 5);
const seconds = Number(process.argv[4] || 10);
const otherSites = process.argv.slice(5);

// A canvas drawn at every animation frame: the whole 640 x 480 picture put and drawn twice as
// large ('whole'), a 48 x 40 rectangle put somewhere ('small'), a 24 x 20 one into a 640 x 480
// canvas shown at 1280 x 960 ('small-enlarged'), or nothing ('frames').
const plainPage = kind => `<!DOCTYPE html>
<html><head><style>html, body { margin: 0; background: #000; }
canvas { display: block; width: 1280px; height: 960px; image-rendering: pixelated; }</style></head>
<body><canvas></canvas><script>
const kind = '${kind}';
const enlarged = kind === 'small-enlarged';
const canvas = document.querySelector('canvas');
canvas.width = enlarged ? 640 : 1280;
canvas.height = enlarged ? 480 : 960;
const context = canvas.getContext('2d', {alpha: false});
const source = document.createElement('canvas');
source.width = 640;
source.height = 480;
const picture = new ImageData(640, 480);
const block = enlarged ? new ImageData(24, 20) : new ImageData(48, 40);
window.framesDrawn = 0;
let pending = 0;
window.start = () => { pending = requestAnimationFrame(draw); };
window.stop = () => cancelAnimationFrame(pending);
function draw() {
  pending = requestAnimationFrame(draw);
  const frame = ++window.framesDrawn;
  if (kind === 'frames') return;
  const pixels = kind === 'whole' ? picture.data : block.data;
  for (let i = 0; i < block.data.length; i += 4) {
    pixels[i] = frame * 7;
    pixels[i + 1] = frame * 13;
    pixels[i + 3] = 255;
  }
  if (kind === 'whole') {
    source.getContext('2d').putImageData(picture, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, 1280, 960);
  } else {
    context.putImageData(block, frame * 37 % (canvas.width - block.width),
                         frame * 23 % (canvas.height - block.height));
  }
}
</script></body></html>`;
const kPlainKinds = ['whole', 'small', 'small-enlarged', 'frames'];

async function main() {
  const {url, browser, root, page, close} = await openSite(siteDir);
  const servers = [];
  try {
    // Each page is loaded once, in a tab of its own, and only the one measured runs: the
    // others are paused, and the browser's work after a load (the module compiled again,
    // optimised, in the background) is over before the first round.
    const pages = [];
    const sites = [{name: siteDir, url}];
    for (const other of otherSites) {
      const server = await serve(other);
      servers.push(server);
      sites.push({name: other, url: `http://127.0.0.1:${server.address().port}/`});
    }
    for (const site of sites) {
      for (const [how, path, viewport] of [['page', '', {width: 1280, height: 1000}],
                                           ['picture alone', 'index.html?embed', {width: 1280, height: 960}]]) {
        const tab = pages.length === 0 ? page : await browser.newPage();
        await tab.setViewport(viewport);
        await tab.bringToFront();
        await tab.goto(site.url + path);
        await toMainScreen(tab);
        const {waitFor} = screenReader(tab);
        await tab.keyboard.press('p');
        await waitFor('integrations');
        const canvas = await tab.$eval('#screen', c => `canvas ${c.width} x ${c.height}`);
        pages.push({name: `${sites.length > 1 ? site.name + ' ' : ''}${how} (${canvas})`, tab, program: true});
      }
    }
    for (const kind of kPlainKinds) {
      const tab = await browser.newPage();
      await tab.setViewport({width: 1280, height: 1000});
      await tab.setContent(plainPage(kind));
      pages.push({name: kind, tab, program: false});
    }
    await sleep(5000);

    // The count of frames: the step count of the pause line (and on again), or the plain
    // page's animation frames.
    const frameCount = async ({tab, program}) => {
      if (!program) return tab.evaluate(() => window.framesDrawn);
      await tab.keyboard.press('p');
      const text = await screenReader(tab).waitFor('integrations');
      await tab.keyboard.press('x');
      return Number(/-- +(\d+) +integrations/.exec(text)[1]);
    };
    // CPU and frames a second of one page over the same time.
    const measure = async entry => {
      const {tab, program} = entry;
      await tab.bringToFront();
      if (program) {
        await tab.keyboard.press('x');
      } else {
        await tab.evaluate(() => window.start());
      }
      await sleep(1000);
      const before = await frameCount(entry);
      const start = Date.now();
      const cpu = await cpuOver(root, seconds * 1000);
      const frames = (await frameCount(entry) - before) / ((Date.now() - start) / 1000);
      if (program) {
        await tab.keyboard.press('p');
        await screenReader(tab).waitFor('integrations');
      } else {
        await tab.evaluate(() => window.stop());
      }
      return {cpu, frames};
    };

    const paired = pairedRounds(pages.map(entry => entry.name), {baseline: 'whole', rate: 'frames a second'});
    for (let round = 1; round <= rounds; round++) {
      const results = new Map();
      for (const entry of pages) results.set(entry.name, await measure(entry));
      paired.add(round, results);
    }
    paired.report(rounds, 'the plain page');
  } finally {
    for (const server of servers) server.close();
    await close();
  }
}
main().catch(error => {
  console.error(error);
  process.exit(1);
});
