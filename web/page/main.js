// The page's entry, bundled into page/main.js (and into the offline edition): every module in
// the order they set up, the program's loading last. A module of the page is imported here or
// by a module imported here.
import './marked_words.js';
import './language_picker.js';
import './share.js';
import './captures.js';
import './full_screen.js';
import './ended.js';
import './screen_watch.js';
import './live_text.js';
import './keypad.js';
import './keyboard.js';
import './caption.js';
import './offline.js';
import './start_gate.js';
import './plot/panel.js';
import '../explore/explore.js';
import './boot.js';
