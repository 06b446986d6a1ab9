// The page's side of its one contract with the program (src/frontends/web/page_api.h, described
// in web/README.md): the functions the program exports, the events it sends, and what it reads
// before it starts. No other module touches Emscripten's `Module` object; they import from here.
//
// One error convention: a call that can fail throws a ProgramError whose message is the
// program's reason (its export returned 0 and ondrevi2_error() says why).
import {PointMark, ProgramEvent, ProgramQuestion, ProgramScreen, ViewSlot} from 'generated/page_constants.js';

export {PointMark, ProgramEvent, ProgramQuestion, ProgramScreen, ViewSlot};

// The measure view's points after its header: seconds, separation, PointMark.
export const kPointSize = 3;

// Emscripten's module object: the program's script (ondrevi2.js, or the last script of the
// offline edition) takes the one it finds and adds the exports to it.
const Module = window.Module = window.Module || {};

export class ProgramError extends Error {}

// Whether the program's runtime is up, so that its exports may be called.
export function running() {
  return Boolean(Module.calledRun && Module._ondrevi2_screen_text);
}

function failed() {
  return new ProgramError(Module.UTF8ToString(Module._ondrevi2_error()));
}

// `listener(event)` for each of the program's events `name` (a key of ProgramEvent), sent as
// CustomEvents on the document; the event's detail holds its arguments.
export function on(name, listener) {
  const type = ProgramEvent[name];
  if (!type) throw new Error(`the program sends no event ${name}`);
  document.addEventListener(type, listener);
}

// What the program reads as it starts: the shared run's link, the Emscripten hooks of its
// loading.
export function setLink(link) {
  Module.ondrevi2RunLink = link;
}
export function onLoading({started, aborted}) {
  Module.onRuntimeInitialized = started;
  Module.onAbort = aborted;
}
// Holds the program back until `release` is called (before it runs, never after).
export function holdStart(until) {
  Module.preRun = (Module.preRun || []).concat(() => {
    Module.addRunDependency('ondrevi2-start');
    until(() => Module.removeRunDependency('ondrevi2-start'));
  });
}

export const program = {
  // The screen as text, one string per row (a cell of graphics reads as U+FFFD); null before
  // the program runs.
  screenText() {
    if (!running()) return null;
    return Module.UTF8ToString(Module._ondrevi2_screen_text());
  },
  // The text the program printed, as the screen still shows it: like screenText, but graphics
  // that happen to look like a glyph read as U+FFFD too; null before the program runs.
  printedText() {
    if (!running()) return null;
    return Module.UTF8ToString(Module._ondrevi2_printed_text());
  },
  // A number that changes whenever the screen does; null before the program runs.
  screenGeneration() {
    return running() ? Module._ondrevi2_screen_generation() : null;
  },
  // Which screen the program shows and what it waits for: {screen, question}, values of
  // ProgramScreen and ProgramQuestion; null before the program runs.
  state() {
    if (!running()) return null;
    const state = Module._ondrevi2_program_state();
    return {screen: state >> 8, question: state & 0xff};
  },
  // How many colours the screen shows: 16, or 2 (one colour on black, CGA and Hercules); 0 in
  // the text mode the program starts in; null before the program runs.
  screenColours() {
    return running() ? Module._ondrevi2_screen_colours() : null;
  },
  askDisplayAgain() {
    if (running()) Module._ondrevi2_ask_display_again();
  },
  // The fragment of the run so far ("#run=..."); throws when it cannot be shared.
  runLink() {
    if (!running()) throw new ProgramError('the program has not started yet');
    const at = Module._ondrevi2_run_link();
    if (!at) throw failed();
    return Module.UTF8ToString(at);
  },
  watchAgain() {
    if (running()) Module._ondrevi2_watch_again();
  },
  leaveSharedRun() {
    if (running()) Module._ondrevi2_leave_shared_run();
  },
  // The picture "save picture" saves: `width` x `height` RGBA bytes, a copy.
  picture(width, height) {
    // Making the picture may grow the module's memory, which detaches the views taken before.
    const at = Module._ondrevi2_picture();
    return new Uint8ClampedArray(Module.HEAPU8.subarray(at, at + width * height * 4));
  },
  // A recording: a GIF, or the frames of an MP4 sent as recording-frame events. Throws when it
  // cannot start.
  recordStart(gif) {
    if (!Module._ondrevi2_record_start(gif ? 1 : 0)) throw failed();
  },
  // Ends the recording: a GIF's bytes (a copy), an empty array for an MP4's; throws when the
  // recording failed.
  recordStop() {
    const at = Module._ondrevi2_record_stop();
    if (!at) throw failed();
    return Module.HEAPU8.slice(at, at + Module._ondrevi2_recording_size());
  },
  // The measure view (src/measure/page_feed.h): a Float64Array over the module's memory, the
  // same `view` again (the one returned before, or null) while the memory stays; null before
  // the program runs.
  measureView(view) {
    if (!Module._ondrevi2_measure_view || !Module.HEAPF64) return null;
    if (view && view.buffer === Module.HEAPF64.buffer) return view;
    const at = Module._ondrevi2_measure_view();
    const header = new Float64Array(Module.HEAPF64.buffer, at, ViewSlot.viewHeader);
    return new Float64Array(Module.HEAPF64.buffer, at,
                            ViewSlot.viewHeader + kPointSize * header[ViewSlot.ringSize]);
  },
  // Rows [from, from + count) of the run's trace as CSV bytes, the header line before row 0.
  traceText(from, count) {
    const at = Module._ondrevi2_trace_text(from, count);
    return Module.HEAPU8.slice(at, at + Module._ondrevi2_trace_text_length());
  },
};

// Starts the program's script, for the served page (the offline edition holds it already).
export function load(src, loadFailed) {
  const script = document.createElement('script');
  script.src = src;
  script.async = true;
  script.onerror = loadFailed;
  document.body.appendChild(script);
}
