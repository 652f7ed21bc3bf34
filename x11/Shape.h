#pragma once

#include <QRegion>
#include <QWidget>

// The one place that speaks X11 for the window: QWidget::setMask works in logical pixels, so at a
// device pixel ratio of 2 its outline comes out in steps of two screen pixels. This cuts the
// outline of the X window itself, in its own pixels.
namespace x11 {

// Makes devicePixels, in the window's device pixels from its top-left corner, the window's outline
// (the X SHAPE extension's bounding region): nothing outside it is drawn, and clicks there go to
// whatever lies beneath. Any mask set with QWidget::setMask is cleared first, so that Qt does not
// put its own outline back. False, changing nothing, where the program is not on X11 or the
// server has no SHAPE extension.
bool SetDeviceShape(QWidget& window, const QRegion& devicePixels);

// Whether a compositing manager draws the program's screen (it owns the screen's _NET_WM_CM_Sn
// selection), so that where a window with an alpha channel is transparent the desktop beneath
// shows. Some draw an X window in full whatever its outline: weston's and sway's Xwayland.
bool CompositingManagerRuns();

// Whether a window manager runs on the program's screen (it owns the screen's WM_Sn selection, as
// ICCCM has every one do), which gives a new window the keyboard focus. True where the program is
// not on X11.
bool WindowManagerRuns();

}  // namespace x11
