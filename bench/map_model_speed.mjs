// The map's model in WebAssembly (the Explore view's module) over the 128 x 128 default map, one
// thread, as a whole process to time beside `ondrevi2-map --threads 1` (docs/performance.md,
// "In WebAssembly").
//   node bench/map_model_speed.mjs BUILD_WEB/ondrevi2-explore.js
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const model = await createRequire(import.meta.url)(resolve(process.argv[2]))();
model.ccall('ondrevi2_explore_map', 'number', ['string'],
  [['--x', 'angle1:-3.14159265:3.14159265:128', '--y', 'angle2:-3.14159265:3.14159265:128'].join('\n')]);
const csv = model.UTF8ToString(model._ondrevi2_explore_map_csv());
console.log(`${csv.split('\n').length - 2} cells`);
