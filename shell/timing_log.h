// Debug lines that let the viewer be timed from outside (bench/pane_bench.py),
// off unless asked for through Qt's logging rules:
//   QT_LOGGING_RULES="tavikview.view.debug=true;tavikview.pane.debug=true"
// tavikview.view tells each page change once it is drawn in the window;
// tavikview.pane tells when the thumbnails of the rows in view are all made.
// Each line carries `t=` the monotonic clock (CLOCK_MONOTONIC) in milliseconds,
// the clock another process on the machine reads as well.
#pragma once

#include <QLoggingCategory>

namespace tavik {

Q_DECLARE_LOGGING_CATEGORY(lcViewTiming)
Q_DECLARE_LOGGING_CATEGORY(lcPaneTiming)

// The monotonic clock now, in milliseconds.
double MonotonicMs();

}  // namespace tavik
