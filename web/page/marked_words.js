// The words written in the page's markup, in the reader's language: an element marked
// data-t="id" shows message `id`, data-t-attr="name:id ..." gives its attributes theirs, and
// data-t-with names a message's parameters ("key=kbd:P", "omega=7", "button=em:@bar.record":
// an element around the value, "@" a message of its own). The English in the markup is what a
// browser without scripts shows. Modules that change a mark call `fill` again.
import {kLanguageEvent, parts, t} from './words.js';

function parameter(value) {
  const [tag, text] = value.includes(':') ? value.split(/:(.*)/s) : [null, value];
  const words = text.startsWith('@') ? t(text.slice(1)) : text;
  if (!tag) return words;
  const element = document.createElement(tag);
  element.textContent = words;
  return element;
}

function parameters(element) {
  const params = {};
  for (const pair of (element.dataset.tWith || '').split(/\s+/).filter(Boolean)) {
    const [name, value] = pair.split(/=(.*)/s);
    params[name] = parameter(value);
  }
  return params;
}

// Element `element`'s words and attributes, in the language now chosen.
export function fill(element) {
  if (element.dataset.t) element.replaceChildren(...parts(element.dataset.t, parameters(element)));
  for (const pair of (element.dataset.tAttr || '').split(/\s+/).filter(Boolean)) {
    const [name, id] = pair.split(':');
    element.setAttribute(name, t(id));
  }
}

export function fillAll(root = document) {
  for (const element of root.querySelectorAll('[data-t], [data-t-attr]')) fill(element);
}

fillAll();
document.addEventListener(kLanguageEvent, () => fillAll());
