// The start-to-first-paint hook the window benchmarks time: with the environment
// variable TAVIK_QUIT_AFTER_FIRST_PAINT=1 the application ends, through its
// normal exit path (Exit command, main window closed, documents closed,
// ExitInstance), right after the first paint that put the opened page on screen.
#pragma once

namespace tavik {

namespace afx {
class CFrameWnd;
}

// Whether TAVIK_QUIT_AFTER_FIRST_PAINT=1 is set; the only place that reads it.
bool QuitAfterFirstPaintRequested();

// Sends the Exit command to `frame` once the event loop is back after the first
// paint of the frame's view window that showed a loaded page. Call before the
// event loop runs. Nothing happens when the frame has no view window.
void ExitAfterFirstPaint(afx::CFrameWnd* frame);

}  // namespace tavik
