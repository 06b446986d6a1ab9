// Checks the page's catalogues: every language's file is JSON of strings only, holds every
// English message with the same placeholders and nothing else, and has the number forms its
// plural rules need. `node web/i18n/check.mjs [folder]` names each fault and exits 1.
import {readdirSync, readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {kSourceLanguage, languages, placeholdersOf} from './language.js';

const kId = /^[a-z][a-z0-9_]*(\.[a-z0-9_]+)+$/;
const kPluralForms = ['zero', 'one', 'two', 'few', 'many', 'other'];
// Counts enough to meet every form a language's rules give whole numbers.
const kSampleCounts = [...Array(1001).keys(), 1e4, 1e5, 1e6, 1e7, 1e8];

function pluralBase(id) {
  const last = id.lastIndexOf('.');
  return kPluralForms.includes(id.slice(last + 1)) ? id.slice(0, last) : null;
}

// The forms a language's rules choose among for whole counts, and "other", which every group
// has (it is the form of fractions in some languages, and the fallback).
export function pluralFormsOf(tag) {
  const rules = new Intl.PluralRules(tag);
  return new Set(['other', ...kSampleCounts.map(count => rules.select(count))]);
}

function sortedPlaceholders(text) {
  return [...new Set(placeholdersOf(text))].sort().join(', ');
}

// Faults of a catalogue's text apart from the others: braces that are no placeholder.
function strayBraces(text) {
  return /[{}]/.test(text.replace(/\{[A-Za-z][A-Za-z0-9_]*\}/g, ''));
}

// The faults of `catalogues` (tag to parsed JSON), each a sentence naming the file and id.
export function checkCatalogues(catalogues) {
  const faults = [];
  const source = catalogues[kSourceLanguage];
  if (!source || typeof source !== 'object' || Array.isArray(source)) {
    return [`${kSourceLanguage}.json: missing or not an object of messages`];
  }
  for (const {tag} of languages) {
    const catalogue = catalogues[tag];
    const file = `${tag}.json`;
    if (catalogue === undefined) {
      faults.push(`${file}: missing`);
      continue;
    }
    if (!catalogue || typeof catalogue !== 'object' || Array.isArray(catalogue)) {
      faults.push(`${file}: not an object of messages`);
      continue;
    }
    const forms = pluralFormsOf(tag);
    for (const [id, text] of Object.entries(catalogue)) {
      if (typeof text !== 'string') {
        faults.push(`${file}: "${id}" is not a string`);
      } else if (text.trim() === '') {
        faults.push(`${file}: "${id}" is empty`);
      } else if (strayBraces(text)) {
        faults.push(`${file}: "${id}" has a brace that is no placeholder`);
      }
      if (!kId.test(id)) faults.push(`${file}: "${id}" is not an id of the form "group.name"`);
      const base = pluralBase(id);
      if (base !== null) {
        if (!Object.hasOwn(source, `${base}.other`)) {
          faults.push(`${file}: "${id}" is a number form of "${base}", which English does not have`);
        } else if (!forms.has(id.slice(base.length + 1))) {
          faults.push(`${file}: "${id}" is a form that ${tag}'s plural rules never choose`);
        }
      } else if (!Object.hasOwn(source, id)) {
        faults.push(`${file}: "${id}" is not an English message`);
      }
    }
    for (const [id, text] of Object.entries(source)) {
      const base = pluralBase(id);
      if (base !== null) continue;
      if (!Object.hasOwn(catalogue, id)) {
        faults.push(`${file}: "${id}" is missing`);
      } else if (typeof text === 'string' && typeof catalogue[id] === 'string' &&
                 sortedPlaceholders(text) !== sortedPlaceholders(catalogue[id])) {
        faults.push(`${file}: "${id}" has {${sortedPlaceholders(catalogue[id])}}, ` +
                    `English {${sortedPlaceholders(text)}}`);
      }
    }
    // A group of number forms: each form the language needs, with English's placeholders.
    const groups = new Set(Object.keys(source).map(pluralBase).filter(base => base !== null));
    for (const base of groups) {
      const english = source[`${base}.other`];
      for (const form of [...forms].sort()) {
        const id = `${base}.${form}`;
        if (!Object.hasOwn(catalogue, id)) {
          faults.push(`${file}: "${id}" is missing (${tag} has the form "${form}")`);
        } else if (typeof english === 'string' && typeof catalogue[id] === 'string' &&
                   sortedPlaceholders(english) !== sortedPlaceholders(catalogue[id])) {
          faults.push(`${file}: "${id}" has {${sortedPlaceholders(catalogue[id])}}, ` +
                      `English {${sortedPlaceholders(english)}}`);
        }
      }
    }
  }
  return faults;
}

// Every language's file of `folder`, parsed; the faults of reading them, and a JSON file that
// is no language of the page.
export function readCatalogues(folder) {
  const catalogues = {};
  const faults = [];
  const known = new Set(languages.map(language => language.tag));
  for (const name of readdirSync(folder).filter(name => name.endsWith('.json')).sort()) {
    const tag = name.slice(0, -'.json'.length);
    if (!known.has(tag)) {
      faults.push(`${name}: not a language of the page (language.js lists them)`);
      continue;
    }
    try {
      catalogues[tag] = JSON.parse(readFileSync(join(folder, name), 'utf8'));
    } catch (error) {
      faults.push(`${name}: not valid JSON: ${error.message}`);
      catalogues[tag] = null;
    }
  }
  return {catalogues, faults};
}

// Duplicate ids are lost by JSON.parse: the text itself is searched for them.
export function duplicateIds(folder) {
  const faults = [];
  for (const name of readdirSync(folder).filter(name => name.endsWith('.json')).sort()) {
    const seen = new Set();
    const text = readFileSync(join(folder, name), 'utf8');
    for (const match of text.matchAll(/^\s*"((?:[^"\\]|\\.)*)"\s*:/gm)) {
      if (seen.has(match[1])) faults.push(`${name}: "${match[1]}" appears twice`);
      seen.add(match[1]);
    }
  }
  return faults;
}

export function checkFolder(folder) {
  const {catalogues, faults} = readCatalogues(folder);
  const unreadable = new Set(Object.keys(catalogues).filter(tag => catalogues[tag] === null));
  const readable = Object.fromEntries(Object.entries(catalogues).filter(([tag]) => !unreadable.has(tag)));
  const contentFaults = checkCatalogues(readable)
      .filter(fault => !unreadable.has(fault.slice(0, fault.indexOf('.json'))));
  return [...faults, ...duplicateIds(folder), ...contentFaults];
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2] || dirname(fileURLToPath(import.meta.url));
  const faults = checkFolder(folder);
  for (const fault of faults) console.error(fault);
  if (faults.length > 0) {
    console.error(`${faults.length} fault(s) in the catalogues of ${folder}`);
    process.exit(1);
  }
  console.log(`${languages.length} languages, every message in each`);
}
