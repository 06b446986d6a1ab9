// The language module: which language a reader gets, and the words it gives.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {
  applyLanguage, chooseLanguage, kRememberedKey, languageOf, languages, makeTranslator,
  matchLanguage, rememberedLanguage, rememberLanguage,
} from './language.js';

const folder = new URL('./', import.meta.url);
const real = Object.fromEntries(languages.map(({tag}) =>
  [tag, JSON.parse(readFileSync(new URL(`${tag}.json`, folder), 'utf8'))]));

test('a browser or link tag is matched to the page language of that tag or its base', () => {
  const cases = [
    ['de', 'de'], ['DE', 'de'], ['de-AT', 'de'], ['pt-BR', 'pt'], ['pt-PT', 'pt'],
    ['en-US', 'en'], ['ar-EG', 'ar'], ['cs-CZ', 'cs'], ['nl-BE', 'nl'], ['fr-CA', 'fr'],
    ['zh', 'zh-Hans'], ['zh-CN', 'zh-Hans'], ['zh-Hans', 'zh-Hans'], ['zh-hans-sg', 'zh-Hans'],
    ['zh-TW', 'zh-Hans'],
    [' it ', 'it'],
    // Not a language of the page, or not a tag at all.
    ['ja', null], ['sk', null], ['', null], ['e', null], ['../en', null], ['en_US', null],
    ['<script>', null], [null, null], [undefined, null], [42, null],
  ];
  for (const [given, expected] of cases) {
    assert.equal(matchLanguage(given), expected, `matchLanguage(${JSON.stringify(given)})`);
  }
});

test('the address comes first, then the picker, then the browser, then English', () => {
  const cases = [
    [{search: '?lang=fr', remembered: 'de', browserLanguages: ['pl']}, 'fr'],
    [{search: '?embed&lang=ar-SA', remembered: 'de'}, 'ar'],
    [{search: '?lang=xx', remembered: 'de', browserLanguages: ['pl']}, 'de'],
    [{search: '?lang=', remembered: null, browserLanguages: ['pl']}, 'pl'],
    [{search: '', remembered: 'nonsense', browserLanguages: ['pl']}, 'pl'],
    [{browserLanguages: ['ja', 'ko-KR', 'nl-NL', 'de']}, 'nl'],
    [{browserLanguages: ['zh-CN', 'en']}, 'zh-Hans'],
    [{browserLanguages: ['ja', 'ko']}, 'en'],
    [{}, 'en'],
    [undefined, 'en'],
  ];
  for (const [given, expected] of cases) {
    assert.equal(chooseLanguage(given), expected, JSON.stringify(given));
  }
});

test('the picker\'s choice is kept, and a storage that refuses changes nothing', () => {
  const kept = new Map();
  const storage = {getItem: key => kept.get(key) ?? null, setItem: (key, value) => kept.set(key, value)};
  assert.equal(rememberedLanguage(storage), null);
  rememberLanguage(storage, 'cs');
  assert.equal(kept.get(kRememberedKey), 'cs');
  assert.equal(rememberedLanguage(storage), 'cs');
  assert.throws(() => rememberLanguage(storage, 'xx'), RangeError);
  assert.equal(rememberedLanguage(storage), 'cs');

  const refusing = {getItem() { throw new Error('SecurityError'); }, setItem() { throw new Error('QuotaExceededError'); }};
  assert.equal(rememberedLanguage(refusing), null);
  assert.doesNotThrow(() => rememberLanguage(refusing, 'de'));
  assert.equal(rememberedLanguage(null), null);
});

test('<html lang dir> follows the language; Arabic alone is right to left', () => {
  for (const {tag} of languages) {
    const document = {documentElement: {lang: 'en', dir: 'ltr'}};
    applyLanguage(document, tag);
    assert.equal(document.documentElement.lang, tag);
    assert.equal(document.documentElement.dir, tag === 'ar' ? 'rtl' : 'ltr', tag);
  }
  assert.throws(() => applyLanguage({documentElement: {}}, 'xx'), RangeError);
  assert.equal(languageOf('zh-Hans').name, '简体中文');
});

test('placeholders are filled wherever the language puts them, numbers in its own way', () => {
  const catalogues = {
    en: {'a.order': '{first} then {second}', 'a.number': 'about {rate} per second', 'a.fixed': 'fixed'},
    de: {'a.order': '{second} vor {first}', 'a.number': 'etwa {rate} pro Sekunde', 'a.fixed': 'fest'},
    ar: {'a.number': 'نحو {rate} في الثانية'},
  };
  const de = makeTranslator('de', catalogues);
  assert.equal(de.format('a.order', {first: 'A', second: 'B'}), 'B vor A');
  // A number is the language's; a string, such as a number the program printed, stays as given.
  assert.equal(de.format('a.number', {rate: 1.25}), 'etwa 1,25 pro Sekunde');
  assert.equal(de.format('a.number', {rate: '7.01'}), 'etwa 7.01 pro Sekunde');
  assert.equal(de.formatNumber(1.5, 2), '1,50');
  assert.equal(de.formatNumber(12345.6, 0), '12346');
  const ar = makeTranslator('ar', catalogues);
  assert.equal(ar.format('a.number', {rate: 1.07}), 'نحو 1.07 في الثانية');
  assert.match(ar.formatNumber(1234567.5, 1), /^[0-9.,]+$/, 'Western digits in Arabic');
  const zh = makeTranslator('zh-Hans', {en: catalogues.en});
  assert.equal(zh.formatNumber(0.5, 2), '0.50');
});

test('a message missing in a language shows in English; missing in English is an error', () => {
  const catalogues = {en: {'a.only_english': 'only {what}', 'a.both': 'both'}, fr: {'a.both': 'les deux'}};
  const fr = makeTranslator('fr', catalogues);
  assert.equal(fr.format('a.both'), 'les deux');
  assert.equal(fr.format('a.only_english', {what: 'here'}), 'only here');
  assert.throws(() => fr.format('a.nowhere'), /no message "a.nowhere"/);
  assert.throws(() => fr.format('a.only_english'), /needs \{what\}/);
  // A language without a file at all speaks English.
  assert.equal(makeTranslator('it', {en: catalogues.en}).format('a.both'), 'both');
  assert.throws(() => makeTranslator('xx', catalogues), RangeError);
  assert.throws(() => makeTranslator('fr', {fr: {}}), /English catalogue/);
});

test('number forms are chosen by the language\'s plural rules', () => {
  const forms = {
    en: {'n.frames.one': '{count} frame', 'n.frames.other': '{count} frames'},
    pl: {'n.frames.one': '{count} klatka', 'n.frames.few': '{count} klatki',
         'n.frames.many': '{count} klatek', 'n.frames.other': '{count} klatki'},
    cs: {'n.frames.one': '{count} snímek', 'n.frames.few': '{count} snímky', 'n.frames.other': '{count} snímků'},
    ar: {'n.frames.zero': 'z{count}', 'n.frames.one': 'o{count}', 'n.frames.two': 't{count}',
         'n.frames.few': 'f{count}', 'n.frames.many': 'm{count}', 'n.frames.other': 'x{count}'},
    zh: {},
  };
  const cases = [
    ['en', 1, '1 frame'], ['en', 0, '0 frames'], ['en', 2, '2 frames'],
    ['pl', 1, '1 klatka'], ['pl', 3, '3 klatki'], ['pl', 22, '22 klatki'], ['pl', 5, '5 klatek'],
    ['pl', 12, '12 klatek'], ['pl', 100000, '100000 klatek'], ['pl', 1.5, '1,5 klatki'],
    ['cs', 1, '1 snímek'], ['cs', 4, '4 snímky'], ['cs', 5, '5 snímků'],
    // Czech has a form for fractions that this catalogue leaves out: "other" stands in.
    ['cs', 1.5, '1,5 snímků'],
    ['ar', 0, 'z0'], ['ar', 1, 'o1'], ['ar', 2, 't2'], ['ar', 3, 'f3'], ['ar', 11, 'm11'],
    ['ar', 100, 'x100'],
  ];
  for (const [tag, count, expected] of cases) {
    assert.equal(makeTranslator(tag, forms).format('n.frames', {count}), expected, `${tag} ${count}`);
  }
  // No forms of its own: the English ones.
  assert.equal(makeTranslator('zh-Hans', {en: forms.en}).format('n.frames', {count: 1}), '1 frame');
  assert.throws(() => makeTranslator('en', forms).format('n.frames', {count: '3'}), /number as its count/);
});

test('formatParts leaves what the page puts in a placeholder as it is', () => {
  const key = {element: 'kbd', text: 'P'};
  const parts = makeTranslator('de', real).formatParts('caption.try_pause', {key});
  assert.equal(parts[0], key);
  assert.equal(parts.slice(1).join(''), ' Pause: Die unterste Zeile zählt die bisherigen Schritte.');
  const lead = makeTranslator('ar', real).formatParts('caption.lead', {omegaA: 'A', omegaB: 'B'});
  assert.deepEqual(lead.filter(part => part === 'A' || part === 'B'), ['A', 'B']);
});

test('every language gives every English message with its placeholders filled', () => {
  const source = real.en;
  for (const {tag} of languages) {
    const translator = makeTranslator(tag, real);
    for (const [id, text] of Object.entries(source)) {
      const base = id.replace(/\.(zero|one|two|few|many|other)$/, '');
      const params = {count: 3};
      for (const match of text.matchAll(/\{([A-Za-z][A-Za-z0-9_]*)\}/g)) params[match[1]] ??= `<${match[1]}>`;
      const shown = translator.format(base, params);
      for (const name of Object.keys(params)) {
        if (name !== 'count' || text.includes('{count}')) {
          assert.ok(shown.includes(name === 'count' ? '3' : `<${name}>`), `${tag} ${id}: ${shown}`);
        }
      }
      assert.doesNotMatch(shown, /[{}]/, `${tag} ${id}`);
    }
  }
});

test('the program\'s own key letters and numbers stay as the program shows them', () => {
  const kept = {
    'status.setup_hint': ['+', '-', 'Enter'],
    'about.start': ['7', '7.01'],
    'about.solver': ['0.02'],
    'about.not_random': ['2', '5', 'T'],
    'bar.save_picture_title': ['1280 x 960', 'PNG'],
    'bar.ask_display_title': ['video.dat'],
    'touch.e_again_name': ['E'],
  };
  for (const {tag} of languages) {
    for (const [id, pieces] of Object.entries(kept)) {
      for (const piece of pieces) assert.ok(real[tag][id].includes(piece), `${tag} ${id} keeps ${piece}`);
    }
  }
});
