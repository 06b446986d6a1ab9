// The page's languages: which one a reader gets, and its words. It touches no browser global
// when imported; the page hands in the address, the storage, the browser's languages, the
// catalogues and the document. English is the source: a message missing in another language
// shows in English.

export const kSourceLanguage = 'en';
export const kRememberedKey = 'ondrevi2.language';

// Chinese is the simplified script, wherever it is read: "zh-Hans" names the script, not one
// country, and tells the browser to take simplified glyphs.
export const languages = Object.freeze([
  {tag: 'en', name: 'English', dir: 'ltr'},
  {tag: 'de', name: 'Deutsch', dir: 'ltr'},
  {tag: 'fr', name: 'Français', dir: 'ltr'},
  {tag: 'es', name: 'Español', dir: 'ltr'},
  {tag: 'it', name: 'Italiano', dir: 'ltr'},
  {tag: 'pt', name: 'Português', dir: 'ltr'},
  {tag: 'nl', name: 'Nederlands', dir: 'ltr'},
  {tag: 'pl', name: 'Polski', dir: 'ltr'},
  {tag: 'cs', name: 'Čeština', dir: 'ltr'},
  {tag: 'ar', name: 'العربية', dir: 'rtl'},
  {tag: 'zh-Hans', name: '简体中文', dir: 'ltr'},
].map(Object.freeze));

const kPlaceholder = /\{([A-Za-z][A-Za-z0-9_]*)\}/g;

export function languageOf(tag) {
  return languages.find(language => language.tag === tag) || null;
}

// The page's language for a tag a browser or a link gives: the same tag in any letter case,
// or else its base language ("pt-BR" is "pt", "zh-CN" and "zh-TW" are "zh-Hans"); null when
// the page has none of it.
export function matchLanguage(tag) {
  if (typeof tag !== 'string' || !/^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$/.test(tag.trim())) return null;
  const wanted = tag.trim().toLowerCase();
  const exact = languages.find(language => language.tag.toLowerCase() === wanted);
  if (exact) return exact.tag;
  const base = wanted.split('-')[0];
  const same = languages.find(language => language.tag.toLowerCase().split('-')[0] === base);
  return same ? same.tag : null;
}

// In order: `?lang=xx` of the address, the language the picker remembered, the browser's
// languages in the reader's order, English. `search` is location.search, `remembered` what
// rememberedLanguage gave, `browserLanguages` navigator.languages.
export function chooseLanguage({search = '', remembered = null, browserLanguages = []} = {}) {
  const asked = new URLSearchParams(search).get('lang');
  for (const candidate of [asked, remembered, ...browserLanguages]) {
    const tag = matchLanguage(candidate);
    if (tag) return tag;
  }
  return kSourceLanguage;
}

// The picker's choice, kept in `storage` (localStorage); a browser that refuses storage keeps
// it for the visit only.
export function rememberedLanguage(storage) {
  try {
    return storage ? storage.getItem(kRememberedKey) : null;
  } catch (error) {
    return null;
  }
}

export function rememberLanguage(storage, tag) {
  if (!languageOf(tag)) throw new RangeError(`no such language: ${tag}`);
  try {
    if (storage) storage.setItem(kRememberedKey, tag);
  } catch (error) {
    // Not kept: for this visit only.
  }
}

// `<html lang dir>` of `document` for the language `tag`.
export function applyLanguage(document, tag) {
  const language = languageOf(tag);
  if (!language) throw new RangeError(`no such language: ${tag}`);
  document.documentElement.lang = language.tag;
  document.documentElement.dir = language.dir;
}

// The placeholders' names of a message, in order of appearance.
export function placeholdersOf(text) {
  return Array.from(text.matchAll(kPlaceholder), match => match[1]);
}

// The words of language `tag`: `catalogues` maps each tag to its messages (the JSON files),
// English among them. A message with number forms is a group "id.one", "id.few", "id.other"
// and so on, chosen by the `count` parameter with the language's plural rules.
export function makeTranslator(tag, catalogues) {
  const language = languageOf(tag);
  if (!language) throw new RangeError(`no such language: ${tag}`);
  const source = catalogues[kSourceLanguage];
  if (!source) throw new Error('the English catalogue is missing');
  const own = catalogues[tag] || {};
  // Western digits in every language: the program's own numbers are written so.
  const locale = `${tag}-u-nu-latn`;
  // A form is chosen by the rules of the language whose words are shown.
  const plurals = {[tag]: new Intl.PluralRules(locale), [kSourceLanguage]: new Intl.PluralRules(kSourceLanguage)};

  // One formatter for each number of decimals, made once: making one costs far more than using
  // it, and the page words numbers several times a second.
  const formatters = new Map();
  function formatNumber(value, fractionDigits = null) {
    if (!formatters.has(fractionDigits)) {
      const options = {useGrouping: false};
      if (fractionDigits === null) {
        options.maximumFractionDigits = 6;
      } else {
        options.minimumFractionDigits = options.maximumFractionDigits = fractionDigits;
      }
      formatters.set(fractionDigits, new Intl.NumberFormat(locale, options));
    }
    return formatters.get(fractionDigits).format(value);
  }

  // The text of `id` before its placeholders are filled, and the id it was found under.
  function template(id, params) {
    for (const [catalogueTag, catalogue] of [[tag, own], [kSourceLanguage, source]]) {
      if (Object.hasOwn(catalogue, id)) return catalogue[id];
      if (Object.hasOwn(catalogue, `${id}.other`)) {
        if (typeof params.count !== 'number') throw new TypeError(`"${id}" needs a number as its count`);
        const form = `${id}.${plurals[catalogueTag].select(params.count)}`;
        return Object.hasOwn(catalogue, form) ? catalogue[form] : catalogue[`${id}.other`];
      }
    }
    throw new RangeError(`no message "${id}"`);
  }

  // The message as pieces: text, and each parameter where its placeholder stands (a number
  // written in the language's way, anything else as it was given: a string or a DOM node).
  function formatParts(id, params = {}) {
    const text = template(id, params);
    const parts = [];
    let at = 0;
    for (const match of text.matchAll(kPlaceholder)) {
      if (!Object.hasOwn(params, match[1])) throw new RangeError(`"${id}" needs {${match[1]}}`);
      const value = params[match[1]];
      if (match.index > at) parts.push(text.slice(at, match.index));
      parts.push(typeof value === 'number' ? formatNumber(value) : value);
      at = match.index + match[0].length;
    }
    if (at < text.length) parts.push(text.slice(at));
    return parts;
  }

  function format(id, params = {}) {
    return formatParts(id, params).map(String).join('');
  }

  return {tag: language.tag, dir: language.dir, format, formatParts, formatNumber};
}
