// The Explore view's model under Node against the desktop ondrevi2-map: small maps of every
// kind (parting, the lower rod's flip, either rod's flip, runs that blow up, quantities off the
// angles), and for every cell the model set by the values as the CSV prints them: its time must
// be the CSV's, text for text, and its outcome the same. And "watch this in the program": the
// shared run the model makes for a start the program can make, replayed by the desktop
// ondrevi2-headless, moves its pendulums frame for frame to the model's bits.
//
//   node explore_model_test.js NATIVE_MAP NATIVE_HEADLESS EXPLORE_MODEL_JS WORK_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');

const [nativeMap, nativeHeadless, modelJs, workDir] = process.argv.slice(2);
if (!nativeMap || !nativeHeadless || !modelJs || !workDir) {
  console.error('usage: node explore_model_test.js NATIVE_MAP NATIVE_HEADLESS EXPLORE_MODEL_JS WORK_DIR');
  process.exit(2);
}
fs.mkdirSync(workDir, {recursive: true});

const kPi = '3.14159265358979';
const kMaps = [
  {name: 'part', options: ['--x', `angle1:-${kPi}:${kPi}:9`, '--y', `angle2:-${kPi}:${kPi}:7`]},
  {name: 'flip-lower', options: ['--x', `angle1:-${kPi}:${kPi}:7`, '--y', `angle2:-${kPi}:${kPi}:7`,
    '--omega', '0', '--until', 'flip']},
  {name: 'classic', options: ['--x', `angle1:-${kPi}:${kPi}:8`, '--y', `angle2:-${kPi}:${kPi}:8`,
    '--ratio', '1', '--mass', '1', '--omega', '0', '--until', 'flip-either']},
  {name: 'ratio-mass', options: ['--x', 'ratio:0.1:6:6', '--y', 'mass:0.05:4:6', '--angle1', '0.3']},
  {name: 'velocity-gap', options: ['--x', 'domega:-0.5:0.5:6', '--y', 'angle1:0:3:5', '--omega', '4',
    '--until', 'flip', '--step', '0.05']},
  {name: 'blowing-up', options: ['--x', 'angle1:-1:1:6', '--y', 'ratio:0.5:3:6', '--until', 'flip',
    '--step', '1.28']},
];
const kOutcomes = {1: ['parted', 'flipped'], 2: ['failed'], 3: ['none']};

function readCsv(file) {
  const rows = fs.readFileSync(file, 'ascii').trimEnd().split('\n').slice(1).map(r => r.split(','));
  const settings = {};
  for (const row of rows) if (row[4]) settings[row[4]] = row[5];
  return {cells: rows.filter(row => row[0] !== ''), settings};
}

async function main() {
  const model = await require(path.resolve(modelJs))();
  const set = (name, value) =>
    model.ccall('ondrevi2_explore_set', 'number', ['string', 'string'], [name, value]);
  const error = () => model.UTF8ToString(model._ondrevi2_explore_error());
  const seen = new Set();
  let failures = 0;
  for (const map of kMaps) {
    const csv = path.join(workDir, map.name + '.csv');
    fs.rmSync(csv, {force: true});
    execFileSync(nativeMap, [...map.options, '--threads', '2', '--csv', csv], {stdio: 'ignore'});
    const {cells, settings} = readCsv(csv);
    const xName = settings.x.split(':')[0];
    const yName = settings.y.split(':')[0];
    for (const [x, y, seconds, outcome] of cells) {
      model._ondrevi2_explore_defaults();
      const values = {...settings, [xName]: x, [yName]: y};
      for (const name of ['until', 'omega', 'angle1', 'angle2', 'ratio', 'mass', 'domega', 'step']) {
        if (!set(name, values[name])) throw new Error(`${map.name}: ${error()}`);
      }
      if (!model._ondrevi2_explore_start()) throw new Error(`${map.name}: ${error()}`);
      while (model._ondrevi2_explore_advance(64) > 0) {
        const view = new Float64Array(model.HEAPF64.buffer, model._ondrevi2_explore_view(), 10);
        if (view[7] !== 0) break;
      }
      const view = new Float64Array(model.HEAPF64.buffer, model._ondrevi2_explore_view(), 10);
      const got = model.UTF8ToString(model._ondrevi2_explore_seconds());
      const kinds = kOutcomes[view[7]] || [];
      if (got !== seconds || !kinds.includes(outcome)) {
        console.error(`FAIL ${map.name} cell ${x},${y}: the map ${seconds || '(none)'} ${outcome},` +
          ` the model ${got || '(none)'} (outcome ${view[7]})`);
        ++failures;
      }
      seen.add(outcome);
    }
    console.log(`ok ${map.name}: ${cells.length} cells`);
  }
  // A table of cells that all ran to the limit, or none that failed, would prove little.
  for (const outcome of ['parted', 'flipped', 'failed', 'none']) {
    if (!seen.has(outcome)) {
      console.error(`FAIL no cell ${outcome}`);
      ++failures;
    }
  }
  // Refusals say why, and leave the settings as they were; each is a reason the page words in the
  // reader's language, and worded in English it is the model's own text.
  const {reasonOf, wordReason} = await import('../explore/reasons.js');
  const english = JSON.parse(fs.readFileSync(path.join(__dirname, '../i18n/en.json'), 'utf8'));
  const inEnglish = (id, params) => english[id].replace(/\{(\w+)\}/g, (_, name) => params[name]);
  const known = (why, what) => {
    if (!reasonOf(why) || wordReason(why, inEnglish) !== why) {
      console.error(`FAIL ${what}: the page does not word "${why}"`);
      ++failures;
    }
  };
  model._ondrevi2_explore_defaults();
  const refused = [['ratio', '0', 'ratio: it must be above 0'], ['step', '1e-30', 'step: '],
    ['step', '0', 'step: the step must be above 0'], ['step', '30', 'step: '],
    ['angle1', 'west', 'angle1: "west" is not a number'], ['csv', 'x', '"csv" is not a setting'],
    ['until', 'soon', 'until: "soon" is not part, flip or flip-either'],
    ['mass', '1e39', 'mass: "1e39" is beyond the single range'], ['omega', '', 'omega: the value is empty']];
  for (const [name, value, why] of refused) {
    const accepted = set(name, value) && model._ondrevi2_explore_start();
    if (accepted || !error().startsWith(why)) {
      console.error(`FAIL ${name}=${value}: ${accepted ? 'taken' : error()}`);
      ++failures;
    }
    if (!accepted) known(error(), `${name}=${value}`);
    model._ondrevi2_explore_defaults();
  }
  // What the program cannot make, each said so.
  const notTheProgram = [['angle1', '0.5'], ['omega', '3'], ['mass', '1'], ['ratio', '1234567.89']];
  for (const [name, value] of notTheProgram) {
    model._ondrevi2_explore_defaults();
    set(name, value);
    model._ondrevi2_explore_start();
    if (model._ondrevi2_explore_run_link()) {
      console.error(`FAIL watch with ${name}=${value}: the program is said to make it`);
      ++failures;
    } else {
      known(error(), `watch with ${name}=${value}`);
    }
  }
  // The program's replay of the model's shared run: after its restart (stepCount 1 again), each
  // frame's angles are the model's, as the trace writes them.
  const {singleText} = await import('../explore/numbers.js');
  const runs = [{ratio: '1', step: '.01'}, {ratio: '0.7', step: '0.02'}, {ratio: '3.25', step: '.005'}];
  for (const run of runs) {
    model._ondrevi2_explore_defaults();
    set('ratio', run.ratio);
    set('step', run.step);
    model._ondrevi2_explore_start();
    const link = model.UTF8ToString(model._ondrevi2_explore_run_link());
    const trace = path.join(workDir, 'watch.csv');
    execFileSync(nativeHeadless, ['--run', link, '--frames', '400', '--trace', trace], {stdio: 'ignore'});
    const rows = fs.readFileSync(trace, 'ascii').trimEnd().split('\n').slice(1).map(r => r.split(','));
    const restart = rows.map(r => r[1]).lastIndexOf('1');
    let compared = 0;
    // Up to the start's outcome, where the model's pair stops as the map's cell does.
    for (const row of rows.slice(restart)) {
      if (model._ondrevi2_explore_advance(1) === 0) break;
      const view = new Float64Array(model.HEAPF64.buffer, model._ondrevi2_explore_view(), 10);
      const ours = [1, 2, 3, 4].map(k => singleText(view[k]));
      const program = [row[3], row[5], row[7], row[9]];
      if (ours.join() !== program.join() || Number(row[1]) !== view[0]) {
        console.error(`FAIL watch ${link}: frame ${row[1]}: the program ${program}, the model ${ours}`);
        ++failures;
        break;
      }
      ++compared;
    }
    if (restart < 1 || compared < 100 || (compared < rows.length - restart &&
        new Float64Array(model.HEAPF64.buffer, model._ondrevi2_explore_view(), 10)[7] === 0)) {
      console.error(`FAIL watch ${link}: ${compared} frames after the restart at row ${restart}`);
      ++failures;
    }
    console.log(`ok watch ratio ${run.ratio}, step ${run.step}: ${compared} frames`);
  }
  model._ondrevi2_explore_defaults();
  set('mass', '1');
  model._ondrevi2_explore_start();
  if (model._ondrevi2_explore_run_link() || !error().includes('mass ratio of 0.5')) {
    console.error(`FAIL watch with mass 1: ${error()}`);
    ++failures;
  }
  process.exit(failures ? 1 : 0);
}
main().catch(error => {
  console.error(error);
  process.exit(1);
});
