// Why a start is refused, worded in the reader's language: every reason the link's reader gives
// is one the table knows, and worded in English it is the reader's own text, so the English page
// says what it always said; in another language it is that language's, the values kept; a reason
// the table does not know is shown as it came. (The model's reasons are checked against the
// model itself by web/tests/explore_model_test.js.)
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import test from 'node:test';
import {makeTranslator} from '../i18n/language.js';
import {LinkError, parseExploreLink} from './link.js';
import {reasonOf, wordReason} from './reasons.js';

const catalogue = tag => JSON.parse(readFileSync(new URL(`../i18n/${tag}.json`, import.meta.url), 'utf8'));
const catalogues = {en: catalogue('en'), de: catalogue('de'), ar: catalogue('ar')};
const wording = tag => {
  const translator = makeTranslator(tag, catalogues);
  return (id, params) => translator.format(id, params);
};

test('every reason the link reader gives is known, and worded in English as it was given', () => {
  const links = ['#explore=' + 'x'.repeat(1000), '#explore=angle1', '#explore=angle1=%ZZ',
    '#explore=csv=x', '#explore=ratio=1&ratio=2', `#explore=step=${'1'.repeat(41)}`];
  for (const link of links) {
    let why = null;
    try {
      parseExploreLink(link);
    } catch (error) {
      assert.ok(error instanceof LinkError, link);
      why = error.message;
    }
    assert.ok(why, `${link.slice(0, 40)} is taken`);
    assert.ok(reasonOf(why), `"${why}" is not known`);
    assert.equal(wordReason(why, wording('en')), why);
  }
});

test('a reason in another language keeps its values; an unknown one stays as it came', () => {
  const cases = [
    ['de', 'angle1: "west" is not a number', 'angle1: „west“ ist keine Zahl'],
    ['de', 'ratio: it must be above 0', 'ratio: Der Wert muss größer als 0 sein'],
    ['de', 'the program\'s field takes up to 8 digits and a point: 123456789',
      'Das Feld des Programms nimmt höchstens 8 Ziffern und einen Punkt: 123456789'],
    ['ar', '"csv" is not a setting of a start', '«csv» ليس من إعدادات البداية'],
    ['de', 'ratio: something new', 'ratio: something new'],
    // A value that looks like a pattern's own words is still only the value.
    ['de', 'mass: "is not a number" is not a number', 'mass: „is not a number“ ist keine Zahl'],
  ];
  for (const [tag, english, worded] of cases) assert.equal(wordReason(english, wording(tag)), worded);
});
