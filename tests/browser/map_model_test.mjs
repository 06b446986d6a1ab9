// The map's model in WebAssembly (ondrevi2-explore.js, the page's Explore view's) against the
// desktop ondrevi2-map: the same options give the same CSV byte for byte, and each cell's two
// pendulums run frame by frame end at the cell's frame. Prints how long the module takes for the
// default map's angles at 128 x 128 on one thread, beside the desktop map on one thread.
//   node map_model_test.mjs DESKTOP_MAP EXPLORE_MODEL_JS WORK_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [desktopMap, modulePath, work] = process.argv.slice(2);
if (!work) {
  console.error('usage: node map_model_test.mjs DESKTOP_MAP EXPLORE_MODEL_JS WORK_DIR');
  process.exit(2);
}
mkdirSync(work, { recursive: true });

const angles = (cells) => [
  '--x', `angle1:-3.14159265:3.14159265:${cells}`, '--y', `angle2:-3.14159265:3.14159265:${cells}`];
const maps = [
  { name: 'part', options: angles(24) },
  { name: 'flip', options: [...angles(24), '--until', 'flip', '--omega', '0'] },
  { name: 'ratio-mass', options: ['--x', 'ratio:0.1:6:16', '--y', 'mass:0.05:4:16', '--seconds', '10'] },
  { name: 'gap-angle', options: ['--x', 'domega:-0.5:0.5:12', '--y', 'angle1:0:3:12', '--until', 'flip',
    '--omega', '4', '--seconds', '10', '--step', '0.05'] },
  { name: 'blowing-up', options: ['--x', 'angle1:-1:1:8', '--y', 'ratio:0.5:3:8', '--until', 'flip',
    '--seconds', '400', '--step', '1.28'] },
  { name: 'flip-either', options: [...angles(16), '--until', 'flip-either', '--omega', '0'] },
];

const model = await createRequire(import.meta.url)(resolve(modulePath))();
const set = (options) => model.ccall('ondrevi2_explore_map', 'number', ['string'], [options.join('\n')]);
const csvOf = () => model.UTF8ToString(model._ondrevi2_explore_map_csv());
// The frame, and the outcome: 0 running, 1 the event, 2 failed, 3 the limit.
const frameAndOutcome = () => {
  const view = new Float64Array(model.HEAPF64.buffer, model._ondrevi2_explore_view(), 10);
  return [view[0], view[7]];
};

let failures = 0;
const fail = (message) => {
  console.error(`FAIL ${message}`);
  failures += 1;
};

for (const { name, options } of maps) {
  const csvFile = join(work, `${name}.csv`);
  rmSync(csvFile, { force: true });  // one there would be taken up, not made again
  execFileSync(desktopMap, [...options, '--threads', '2', '--csv', csvFile], { stdio: 'pipe' });
  const desktop = readFileSync(csvFile, 'utf8');
  if (!set(options)) {
    fail(`${name}: the module refused the options`);
    continue;
  }
  const ours = csvOf();
  if (ours !== desktop) fail(`${name}: the module's CSV differs from the desktop map's`);
  // Every cell's pair, frame by frame, to the cell's frame.
  const [x, y] = [options[1], options[3]].map((axis) => Number(axis.split(':')[3]));
  let cells = 0;
  for (let j = 0; j < y; j += 1) {
    for (let i = 0; i < x; i += 1) {
      const cell = model._ondrevi2_explore_cell(i, j);
      model._ondrevi2_explore_start_cell(i, j);
      while (model._ondrevi2_explore_advance(1) === 1);
      const [frame, outcome] = frameAndOutcome();
      const failed = cell >= 2 ** 40;
      const expected = failed ? cell - 2 ** 40 : cell;
      const agrees = outcome === 3 ? cell === frame + 1
        : outcome !== 0 && (outcome === 2) === failed && frame === expected;
      if (!agrees) {
        fail(`${name}: cell ${i},${j}: the pair ended at frame ${frame} (outcome ${outcome}), the cell at ${cell}`);
      }
      cells += 1;
    }
  }
  console.log(`${name}: CSV ${ours === desktop ? 'byte-identical' : 'DIFFERENT'} (${desktop.length} bytes), ${cells} pairs run to their cell's frame`);
}

// Options the desktop map refuses are refused with its message, and the map set before stays;
// a cell outside the map, or any cell before a map, is refused.
const refusals = [['--frobnicate'], ['--x', 'angle1:0:1:0'], ['--x', 'angle1:0:1:4', '--angle1', '0.3'],
  ['--seconds']];
const lastMap = maps[maps.length - 1].options;
for (const options of refusals) {
  let desktopMessage = '';
  try {
    execFileSync(resolve(desktopMap), options, { cwd: work, stdio: 'pipe' });
  } catch (refused) {
    desktopMessage = refused.stderr.toString().trim().replace(/^ondrevi2-map: /, '');
  }
  const taken = set(options);
  const ours = model.UTF8ToString(model._ondrevi2_explore_error());
  if (!desktopMessage || taken || ours !== desktopMessage) {
    fail(`${options.join(' ')}: the desktop map "${desktopMessage}", the module ${taken ? 'took it' : `"${ours}"`}`);
  }
}
const [lastX, lastY] = [lastMap[1], lastMap[3]].map((axis) => Number(axis.split(':')[3]));
const outside = [[-1, 0], [0, -1], [lastX, 0], [0, lastY]];
if (model._ondrevi2_explore_cell(lastX - 1, lastY - 1) === 0) fail('the map set before the refusals is gone');
for (const [i, j] of outside) {
  if (model._ondrevi2_explore_cell(i, j) !== 0 || model._ondrevi2_explore_start_cell(i, j) !== 0) {
    fail(`cell ${i},${j} outside the map was taken`);
  }
}
if (model._ondrevi2_explore_run_link() !== 0) fail('a map\'s cell was given a run link');
model._ondrevi2_explore_defaults();
if (model._ondrevi2_explore_cell(0, 0) !== 0 || model._ondrevi2_explore_start_cell(0, 0) !== 0
    || model._ondrevi2_explore_map_csv() !== 0) {
  fail('a cell was taken with no map set');
}
console.log(`refusals: ${refusals.length} options as the desktop map refuses them, ${outside.length} cells outside`);

const timed = (run) => {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / 1e9;
};
set(angles(128));
rmSync(join(work, 'timed.csv'), { force: true });
const moduleSeconds = timed(csvOf);
const desktopSeconds = timed(() => execFileSync(desktopMap,
  [...angles(128), '--threads', '1', '--csv', join(work, 'timed.csv')], { stdio: 'pipe' }));
console.log(`128 x 128 on one thread: module ${moduleSeconds.toFixed(3)} s, desktop map ${desktopSeconds.toFixed(3)} s (whole process)`);
const same = csvOf() === readFileSync(join(work, 'timed.csv'), 'utf8');
if (!same) fail('128 x 128: the module\'s CSV differs from the desktop map\'s');
console.log(failures === 0 ? 'map model: every map the same' : `map model: ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
