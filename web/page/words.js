// The page's language as the reader has it: chosen as the page loads (the link's ?lang=, the
// picker's memory, the browser's languages, else English), changed by setLanguage. Every module
// takes its words from `t` (a string) or `parts` (pieces that may hold DOM nodes), and shows
// them again on the document's 'ondrevi2:language' event.
import {catalogues} from '../i18n/catalogues.js';
import {
  applyLanguage, chooseLanguage, makeTranslator, rememberLanguage, rememberedLanguage,
} from '../i18n/language.js';

export const kLanguageEvent = 'ondrevi2:language';

function storage() {
  try {
    return window.localStorage;
  } catch (error) {
    return null;
  }
}

let translator = makeTranslator(chooseLanguage({
  search: location.search,
  remembered: rememberedLanguage(storage()),
  browserLanguages: navigator.languages || [navigator.language],
}), catalogues);
applyLanguage(document, translator.tag);

export const t = (id, params) => translator.format(id, params);
export const parts = (id, params) => translator.formatParts(id, params);
export const number = (value, fractionDigits) => translator.formatNumber(value, fractionDigits);
export const language = () => translator.tag;

// The picker's choice: remembered, set on <html lang dir>, and told to every module.
export function setLanguage(tag) {
  rememberLanguage(storage(), tag);
  translator = makeTranslator(tag, catalogues);
  applyLanguage(document, tag);
  document.dispatchEvent(new CustomEvent(kLanguageEvent, {detail: {language: tag}}));
}
