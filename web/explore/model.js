// The Explore view's model (src/app/explore_main.cpp, its contract at the top): the map's own
// cell in WebAssembly, loaded the first time the view is opened. Only this module touches the
// model's Emscripten module.
import createExploreModel from 'generated/explore_model.js';

// `setting`: the setting refused, where one is.
export class ModelError extends Error {
  constructor(message, setting = null) {
    super(message);
    this.setting = setting;
  }
}

// The slots of ondrevi2_explore_view().
export const View = Object.freeze({
  frame: 0, theta1A: 1, theta2A: 2, theta1B: 3, theta2B: 4, separation: 5, length2: 6,
  outcome: 7, ended: 8, stepSize: 9, slots: 10,
});
export const Outcome = Object.freeze({pending: 0, event: 1, failed: 2, limit: 3});

let loading = null;

export function loadModel() {
  loading = loading || createExploreModel().then(module => {
    const error = () => module.UTF8ToString(module._ondrevi2_explore_error());
    let slots = null;
    const fail = (result, setting = null) => {
      if (!result) throw new ModelError(error(), setting);
      return result;
    };
    return {
      // The settings by name; throws ModelError with the first refusal. Only the step can
      // make the settings together refused.
      start(settings) {
        module._ondrevi2_explore_defaults();
        for (const [name, value] of Object.entries(settings)) {
          fail(module.ccall('ondrevi2_explore_set', 'number', ['string', 'string'],
              [name, value]), name);
        }
        fail(module._ondrevi2_explore_start(), 'step');
      },
      advance: frames => module._ondrevi2_explore_advance(frames),
      // The same array each frame while the module's memory stays where it is.
      view: () => {
        const at = module._ondrevi2_explore_view();
        if (!slots || slots.buffer !== module.HEAPF64.buffer || slots.byteOffset !== at) {
          slots = new Float64Array(module.HEAPF64.buffer, at, View.slots);
        }
        return slots;
      },
      seconds: () => module.UTF8ToString(module._ondrevi2_explore_seconds()),
      // The "#run=..." of the start, or throws ModelError with why the program cannot make it.
      runLink: () => module.UTF8ToString(fail(module._ondrevi2_explore_run_link())),
    };
  });
  return loading;
}
