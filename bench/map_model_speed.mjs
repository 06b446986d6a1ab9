// The map's model in WebAssembly over the 128 x 128 default map, one thread, as a whole process
// to time beside `ondrevi2-map --threads 1` (docs/performance.md, "In WebAssembly").
//   node --no-experimental-fetch bench/map_model_speed.mjs BUILD_WEB/ondrevi2-map-model.mjs
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const modulePath = resolve(process.argv[2]);
const Ondrevi2MapModel = (await import(pathToFileURL(modulePath).href)).default;
const model = await Ondrevi2MapModel({ wasmBinary: readFileSync(modulePath.replace(/\.mjs$/, '.wasm')) });
model.ccall('ondrevi2_map_set', 'number', ['string'],
  [['--x', 'angle1:-3.14159265:3.14159265:128', '--y', 'angle2:-3.14159265:3.14159265:128'].join('\n')]);
const csv = model.UTF8ToString(model.ccall('ondrevi2_map_csv', 'number', [], []));
console.log(`${csv.split('\n').length - 2} cells`);
