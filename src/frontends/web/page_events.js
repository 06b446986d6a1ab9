// The program's events to the page (page_api.h): a CustomEvent of `type` on the page's document;
// false when a listener took a cancelable one (preventDefault). Included in ondrevi2.js
// (--pre-js).
function ondrevi2Tell(type, detail, cancelable) {
  return document.dispatchEvent(new CustomEvent(type, {detail, cancelable}));
}
