// The picker of the page's language, in the page's head: each language by its own name. The
// choice is remembered (words.js); an address that names a language (?lang=) is changed with
// it, so that a reload or a copied link keeps what the reader chose.
import {languages} from '../i18n/language.js';
import {kLanguageEvent, language, setLanguage} from './words.js';

const picker = document.getElementById('language');
for (const {tag, name} of languages) {
  const option = new Option(name, tag);
  option.lang = tag;
  picker.add(option);
}
picker.value = language();

picker.addEventListener('change', () => {
  const address = new URL(location.href);
  if (address.searchParams.has('lang')) {
    address.searchParams.set('lang', picker.value);
    history.replaceState(history.state, '', address);
  }
  setLanguage(picker.value);
});
document.addEventListener(kLanguageEvent, () => { picker.value = language(); });
