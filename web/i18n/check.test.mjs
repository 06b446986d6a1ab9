// The catalogue check: each kind of fault named, in a folder of small catalogues, and the
// page's own catalogues without a fault.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {checkFolder, pluralFormsOf} from './check.mjs';
import {languages} from './language.js';

const checker = fileURLToPath(new URL('./check.mjs', import.meta.url));
const ownFolder = fileURLToPath(new URL('./', import.meta.url));

// A whole, sound set: one plain message and one with number forms, in every language.
function soundCatalogues() {
  const catalogues = {};
  for (const {tag} of languages) {
    const catalogue = {'a.greeting': `${tag}: hello {name}`};
    for (const form of tag === 'en' ? ['one', 'other'] : pluralFormsOf(tag)) {
      catalogue[`b.frames.${form}`] = `${tag} ${form} {count}`;
    }
    catalogues[tag] = catalogue;
  }
  return catalogues;
}

function withFolder(files, run) {
  const folder = mkdtempSync(join(tmpdir(), 'ondrevi2-i18n-'));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
    return run(folder);
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

function filesOf(catalogues) {
  return Object.fromEntries(Object.entries(catalogues).map(([tag, catalogue]) =>
    [`${tag}.json`, JSON.stringify(catalogue, null, 2)]));
}

test('a sound set has no fault', () => {
  assert.deepEqual(withFolder(filesOf(soundCatalogues()), checkFolder), []);
});

test('each fault is named with its file and message', () => {
  const cases = [
    ['a message missing', c => delete c.de['a.greeting'], ['de.json: "a.greeting" is missing']],
    ['a message English does not have', c => { c.fr['a.extra'] = 'en trop'; },
     ['fr.json: "a.extra" is not an English message']],
    ['another placeholder', c => { c.es['a.greeting'] = 'hola {nombre}'; },
     ['es.json: "a.greeting" has {nombre}, English {name}']],
    ['a placeholder left out', c => { c.it['a.greeting'] = 'ciao'; },
     ['it.json: "a.greeting" has {}, English {name}']],
    ['a number instead of a text', c => { c.nl['a.greeting'] = 5; },
     ['nl.json: "a.greeting" is not a string']],
    ['a nested object', c => { c.cs.a = {greeting: 'ahoj'}; },
     ['cs.json: "a" is not a string', 'cs.json: "a" is not an id of the form "group.name"',
      'cs.json: "a" is not an English message']],
    ['an empty text', c => { c.pt['a.greeting'] = ' '; }, ['pt.json: "a.greeting" is empty',
      'pt.json: "a.greeting" has {}, English {name}']],
    ['a brace that is no placeholder', c => { c.de['a.greeting'] = 'hallo {name} {'; },
     ['de.json: "a.greeting" has a brace that is no placeholder']],
    ['a number form Polish needs', c => delete c.pl['b.frames.few'],
     ['pl.json: "b.frames.few" is missing (pl has the form "few")']],
    ['a number form Arabic needs', c => delete c.ar['b.frames.two'],
     ['ar.json: "b.frames.two" is missing (ar has the form "two")']],
    ['a number form the rules never choose', c => { c['zh-Hans']['b.frames.one'] = '{count}'; },
     ['zh-Hans.json: "b.frames.one" is a form that zh-Hans\'s plural rules never choose']],
    ['number forms of a message English has without them', c => { c.fr['a.greeting.other'] = '{name}'; },
     ['fr.json: "a.greeting.other" is a number form of "a.greeting", which English does not have']],
    ['a number form with another placeholder', c => { c.cs['b.frames.few'] = '{pocet}'; },
     ['cs.json: "b.frames.few" has {pocet}, English {count}']],
    ['a language without its file', c => delete c.nl, ['nl.json: missing']],
    ['a list instead of messages', c => { c.pl = ['a']; }, ['pl.json: not an object of messages']],
  ];
  for (const [what, spoil, expected] of cases) {
    const catalogues = soundCatalogues();
    spoil(catalogues);
    assert.deepEqual(withFolder(filesOf(catalogues), checkFolder), expected, what);
  }
});

test('a file that is no JSON, a file of no language and an id given twice are named', () => {
  const files = filesOf(soundCatalogues());
  files['de.json'] = '{"a.greeting": "hallo {name}",}';
  files['sk.json'] = '{}';
  files['fr.json'] = '{\n  "a.greeting": "salut {name}",\n  "a.greeting": "bonjour {name}",\n' +
      '  "b.frames.one": "{count}",\n  "b.frames.many": "{count}",\n  "b.frames.other": "{count}"\n}';
  const faults = withFolder(files, checkFolder);
  assert.equal(faults.length, 3, faults.join('\n'));
  assert.match(faults[0], /^de\.json: not valid JSON: /);
  assert.equal(faults[1], 'sk.json: not a language of the page (language.js lists them)');
  assert.equal(faults[2], 'fr.json: "a.greeting" appears twice');
});

test('the command exits 1 naming each fault, 0 for the page\'s own catalogues', () => {
  const catalogues = soundCatalogues();
  delete catalogues.ar['a.greeting'];
  const result = withFolder(filesOf(catalogues), folder =>
    spawnSync(process.execPath, [checker, folder], {encoding: 'utf8'}));
  assert.equal(result.status, 1);
  assert.match(result.stderr, /^ar\.json: "a\.greeting" is missing$/m);
  assert.match(result.stderr, /1 fault\(s\) in the catalogues of /);

  const output = execFileSync(process.execPath, [checker, ownFolder], {encoding: 'utf8'});
  assert.match(output, /^11 languages, every message in each$/m);
});
