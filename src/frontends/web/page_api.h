// The one contract between the browser edition's page and the program: every function the page
// calls, every event the program sends it, and how a failure is told. web/README.md describes
// it for the page's developer; web/page/program.js is its page side, and the only page module
// that touches Emscripten's Module object.
//
// Events: CustomEvents the program dispatches on the page's document, named below (the page's
// constants are generated from these lines at build time: keep one name a line). Their detail:
//   measured          none: a frame was drawn, the measure view may hold news
//   full-screen       none: Alt+Enter asked for full screen, or back
//   ended             {startAgain(askDisplay)}, cancelable: the program has ended; a page that
//                     shows it calls preventDefault() and later startAgain (askDisplay true: the
//                     first-run questions again); without one the program starts again at once
//   shared-run        {state, message}: a shared run is 'playing', 'played' to its end,
//                     'refused' (message: why), or the visitor's 'own' run began
//   recording-frame   {rgba, width, height, hundredths}: an MP4 recording's next frame, its RGBA
//                     bytes (a view valid during the event) shown for `hundredths` of a second
//   storage-refused   none: the browser refused to keep video.dat
//
// Inputs, set on Module before the program starts: ondrevi2RunLink (the page's address when it
// holds "#run=..."), preRun and run dependencies (the reduced-motion gate), the Emscripten hooks
// onRuntimeInitialized and onAbort.
//
// Errors: a function that can fail returns 0 (a null pointer) and ondrevi2_error() says why.
#pragma once

#include <cstdint>
#include <string>

namespace frontends::page_event {

inline constexpr char kMeasured[] = "ondrevi2:measured";
inline constexpr char kFullScreen[] = "ondrevi2:full-screen";
inline constexpr char kEnded[] = "ondrevi2:ended";
inline constexpr char kSharedRun[] = "ondrevi2:shared-run";
inline constexpr char kRecordingFrame[] = "ondrevi2:recording-frame";
inline constexpr char kStorageRefused[] = "ondrevi2:storage-refused";

}  // namespace frontends::page_event

namespace frontends {

// Sends event `type` without a detail.
void TellThePage(const char* type);
// The reason ondrevi2_error() gives for the failure a function is about to return.
void FailForThePage(std::string reason);

}  // namespace frontends

extern "C" {

// The screen as text (UTF-8, one line per row, U+FFFD for a cell of graphics); valid until the
// next call.
const char* ondrevi2_screen_text();
// The same, but a cell reads as a character only where it shows what the program printed there:
// graphics that look like a glyph (a pendulum's rod as "_") or cover a printed one read as
// U+FFFD. What a screen reader is given; valid until the next call.
const char* ondrevi2_printed_text();
// The screen's generation (exact below 2^53): it changes whenever the screen does.
double ondrevi2_screen_generation();
// Which screen is shown and what the program waits for: platform::ShownScreen times 256 plus
// platform::KeyQuestion (the page's ProgramScreen and ProgramQuestion).
int ondrevi2_program_state();
// How many colours the screen's graphics mode shows (16, or 2: one colour on black); 0 in the
// text mode the program starts in, before any graphics mode.
int ondrevi2_screen_colours();
// "ask for the display again": forget video.dat, the first-run questions at the next start.
void ondrevi2_ask_display_again();
// The canvas changed size: the picture is fitted again.
void ondrevi2_redraw();

// "share this run": the fragment of the run so far ("#run=..."); 0 when it cannot be shared.
const char* ondrevi2_run_link();
// A shared run's "watch again" and "leave".
void ondrevi2_watch_again();
void ondrevi2_leave_shared_run();

// "save picture": the screen as the window's Ctrl+F5 saves it, 1280 x 960 RGBA bytes.
const std::uint32_t* ondrevi2_picture();
// Starts a recording: a GIF (`gif` 1) or the frames of an MP4 (recording-frame events). 0 when
// it cannot start.
int ondrevi2_record_start(int gif);
// Stops it: a GIF's ondrevi2_recording_size() bytes at the pointer returned (none for an MP4);
// 0 when the recording failed.
const char* ondrevi2_record_stop();
int ondrevi2_recording_size();

// The measure view (measure/page_feed.h); it stays where it is.
const double* ondrevi2_measure_view();
// Rows [from, from + count) of the run's trace, the header before row 0; the length in bytes
// with ondrevi2_trace_text_length. Valid until the next call.
const char* ondrevi2_trace_text(double from, double count);
double ondrevi2_trace_text_length();

// Why the last function that returned 0 failed (UTF-8).
const char* ondrevi2_error();

}  // extern "C"
