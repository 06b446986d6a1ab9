// What the page costs while the program runs at full speed, as a ratio to a plain page measured
// in the same round, so that the load of the machine falls out: the plain page puts a 640 x 480
// picture into a canvas and draws it twice as large at every animation frame, the obvious way;
// a second page puts only one small rectangle a frame, the least a page can do. Processor time
// of the whole browser and of its renderers from /proc; the program's own frames a second
// (steps between two pauses) and the plain pages' animation frames a second. Medians over the
// rounds at the end.
//
//   node bench/page_present.js SITE_DIR [ROUNDS] [SECONDS]     (bench/page_present.sh runs it)
'use strict';
const {cpuOver, median, openSite, screenReader, sleep} = require('./browser_bench');

const siteDir = process.argv[2] || 'build-web/site';
const rounds = Number(process.argv[3] || 5);
const seconds = Number(process.argv[4] || 10);

// A canvas as large as the program's picture, drawn at every animation frame: the whole 640 x 480
// picture put and drawn twice as large ('whole'), or a 48 x 40 rectangle put somewhere ('small').
const plainPage = kind => `<!DOCTYPE html>
<html><head><style>html, body { margin: 0; background: #000; } canvas { display: block; }</style></head>
<body><canvas width="1280" height="960" style="width: 1280px; height: 960px"></canvas><script>
const canvas = document.querySelector('canvas');
const context = canvas.getContext('2d', {alpha: false});
const source = document.createElement('canvas');
source.width = 640;
source.height = 480;
const picture = new ImageData(640, 480);
const block = new ImageData(48, 40);
window.framesDrawn = 0;
window.running = false;
window.start = () => {
  window.running = true;
  requestAnimationFrame(draw);
};
function draw() {
  if (!window.running) return;
  requestAnimationFrame(draw);
  const frame = ++window.framesDrawn;
  const pixels = '${kind}' === 'whole' ? picture.data : block.data;
  for (let i = 0; i < 48 * 40 * 4; i += 4) {
    pixels[i] = frame * 7;
    pixels[i + 1] = frame * 13;
    pixels[i + 3] = 255;
  }
  if ('${kind}' === 'whole') {
    source.getContext('2d').putImageData(picture, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, 1280, 960);
  } else {
    context.putImageData(block, frame * 37 % 1232, frame * 23 % 920);
  }
}
</script></body></html>`;

async function main() {
  const {url, browser, root, page, close} = await openSite(siteDir);
  try {
    // Each page is loaded once, in a tab of its own, and only the one measured runs: the
    // others are paused, and the browser's work after a load (the module compiled again,
    // optimised, in the background) is over before the first round.
    const {waitFor} = screenReader(page);
    await page.goto(url);
    await waitFor('Graphics adapter');
    await page.keyboard.press('Enter');
    await waitFor('Use the + and -');
    await page.keyboard.press('Enter');
    await waitFor('double pendulum');
    await page.keyboard.press('p');
    await waitFor('integrations');
    const plainPages = {};
    for (const kind of ['whole', 'small']) {
      plainPages[kind] = await browser.newPage();
      await plainPages[kind].setViewport({width: 1280, height: 1000});
      await plainPages[kind].setContent(plainPage(kind));
    }
    await sleep(5000);

    // The step count of the pause line, and on again.
    const steps = async () => {
      await page.keyboard.press('p');
      const text = await waitFor('integrations');
      await page.keyboard.press('x');
      return Number(/-- +(\d+) +integrations/.exec(text)[1]);
    };
    // The program's page at full speed: its CPU and frames a second over the same time.
    const program = async () => {
      await page.bringToFront();
      await page.keyboard.press('x');
      await sleep(1000);
      const before = await steps();
      const start = Date.now();
      const cpu = await cpuOver(root, seconds * 1000);
      const frames = (await steps() - before) / ((Date.now() - start) / 1000);
      await page.keyboard.press('p');
      await waitFor('integrations');
      return {cpu, frames};
    };
    const plain = async kind => {
      const other = plainPages[kind];
      await other.bringToFront();
      await other.evaluate(() => window.start());
      await sleep(1000);
      const before = await other.evaluate(() => window.framesDrawn);
      const start = Date.now();
      const cpu = await cpuOver(root, seconds * 1000);
      const frames = (await other.evaluate(() => window.framesDrawn) - before) /
                     ((Date.now() - start) / 1000);
      await other.evaluate(() => { window.running = false; });
      return {cpu, frames};
    };

    const ratios = {program: [], small: [], programRenderer: [], smallRenderer: []};
    const describe = r => `${r.cpu.all.toFixed(1)} % (renderer ${r.cpu.renderer.toFixed(1)} %), ` +
                          `${r.frames.toFixed(2)} frames a second`;
    for (let round = 1; round <= rounds; round++) {
      const ours = await program();
      const whole = await plain('whole');
      const small = await plain('small');
      ratios.program.push(ours.cpu.all / whole.cpu.all);
      ratios.small.push(small.cpu.all / whole.cpu.all);
      ratios.programRenderer.push(ours.cpu.renderer / whole.cpu.renderer);
      ratios.smallRenderer.push(small.cpu.renderer / whole.cpu.renderer);
      const load = require('fs').readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
      console.log(`round ${round} (load ${load}): the program ${describe(ours)}; plain page ` +
                  `${describe(whole)}; one small rectangle ${describe(small)}; ratios ` +
                  `${ratios.program.at(-1).toFixed(3)}x and ${ratios.small.at(-1).toFixed(3)}x`);
    }
    const m = values => median(values).toFixed(3);
    console.log(`medians of ${rounds} rounds, whole browser as a ratio to the plain page: the ` +
                `program ${m(ratios.program)}x, one small rectangle ${m(ratios.small)}x; renderers ` +
                `alone: ${m(ratios.programRenderer)}x and ${m(ratios.smallRenderer)}x`);
  } finally {
    await close();
  }
}
main().catch(error => {
  console.error(error);
  process.exit(1);
});
