'use strict';
// For a reader who asked for less motion (prefers-reduced-motion), the program waits behind a
// button instead of animating at once.
(() => {
  if (!matchMedia('(prefers-reduced-motion: reduce)').matches) return;
  const gate = document.getElementById('start-gate');
  const button = document.getElementById('start-program');
  Module.preRun = (Module.preRun || []).concat(() => {
    Module.addRunDependency('ondrevi2-start');
    gate.hidden = false;
    document.getElementById('message').hidden = true;
    button.addEventListener('click', () => {
      gate.hidden = true;
      document.getElementById('screen-area').focus({preventScroll: true});
      Module.removeRunDependency('ondrevi2-start');
    }, {once: true});
  });
})();
