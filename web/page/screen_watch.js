'use strict';
// The program's screen as text, read at most four times a second while it changes: for the
// live region, the page's hints and the on-screen keys. Reading it costs the program nothing
// (the text comes from the screen's pixels, between two of its frames).
window.Ondrevi2Page = window.Ondrevi2Page || {};
Ondrevi2Page.screen = (() => {
  const kInterval = 250;  // ms: at most four changes a second reach the listeners
  const listeners = [];
  let rows = [];

  // One string per text row; a cell that holds graphics rather than a character (a pendulum
  // crossing it) reads as a blank.
  function read() {
    const module = window.Module;
    if (!module || !module.calledRun || !module._ondrevi2_screen_text) return null;
    const text = module.UTF8ToString(module._ondrevi2_screen_text());
    return text.replace(/\uFFFD/g, ' ').split('\n').slice(0, -1);
  }

  // The text is read again only once the screen has changed, and not while nobody sees it.
  let generation = -1;
  function poll() {
    const module = window.Module;
    if (document.hidden || !module || !module.calledRun || !module._ondrevi2_screen_generation) return;
    const current = module._ondrevi2_screen_generation();
    if (current === generation) return;
    generation = current;
    const now = read();
    if (now && now.join('\n') !== rows.join('\n')) {
      const before = rows;
      rows = now;
      for (const listener of listeners) listener(rows, before);
    }
  }
  setInterval(poll, kInterval);

  return {
    // listener(rows, previousRows) whenever the text changes.
    onChange(listener) {
      listeners.push(listener);
    },
    // The rows as they are now (read afresh).
    rows() {
      return read() || rows;
    },
    // Whether the screen asks for any key (a pause, the help page, a message).
    asksAnyKey(lines) {
      return lines.some(line => /any (other )?key/i.test(line));
    },
    // Whether the screen shows the first-run questions: the adapter and the circle.
    isSetUp(lines) {
      return lines.some(line => /Graphics adapter|Use the \+ and - keys to control|QBHERC|Do you want to continue/.test(line));
    },
  };
})();
