#pragma once

#include <sys/types.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Xlib's own types stay out of this header: its macros (None, Bool, KeyPress...) clash with Qt's.
struct _XDisplay;

namespace e2e {

using XWindow = unsigned long;
using XKeySym = unsigned long;

// The most any single wait may take, generous enough for a sanitizer build on a loaded machine. It
// only bounds how long a test waits for something to happen; it never measures speed.
inline constexpr std::chrono::milliseconds kPatience{10000};

// Evaluates condition until it holds or limit has passed, spinning the Qt event loop in between so
// that a window in this very process goes on handling its input.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// A private Xvfb server for one test executable, and an Xlib connection to it of the test's own:
// real pointer and keyboard input goes in through XTest, pictures come out through XGetImage.
class XSession {
public:
    // Starts the server, with one screen of that many pixels of `depth` bits, on a display number it
    // picks itself, so tests may run side by side. Throws std::runtime_error, with what the server
    // said, when it cannot.
    explicit XSession(QSize screen = {1024, 768}, int depth = 24);
    // Disconnects, then stops the server and reaps it.
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // For DISPLAY, e.g. ":3".
    const QString& DisplayName() const { return displayName_; }
    XWindow Root() const;
    QSize ScreenSize() const;

    // Acts as the desktop's settings manager (XSETTINGS), holding one setting, Xft/DPI, as a
    // desktop does to give X programs its scale: 96 is 1x, 192 2x. A program reads it when it starts
    // and follows each later call.
    void PublishXftDpi(int dpi);
    // The server's resources (RESOURCE_MANAGER), as xrdb leaves them: "Xft.dpi:\t192\n" gives X
    // programs the desktop's scale as older desktops do. Read by a program when it starts.
    void SetResources(const QByteArray& resources);

    // The viewable top-level windows whose _NET_WM_PID is pid.
    std::vector<XWindow> MappedWindowsOf(qint64 pid) const;
    // The viewable top-level windows whose WM_CLASS has that class, compared without case.
    std::vector<XWindow> MappedWindowsOfClass(const QString& windowClass) const;
    // In root coordinates; null when the window is gone.
    QRect Geometry(XWindow window) const;
    // Bits per pixel of the window's visual: 32 with an alpha channel, 24 without; 0 when it is gone.
    int Depth(XWindow window) const;
    // The window that owns a selection such as _NET_WM_CM_S0, or 0.
    XWindow SelectionOwner(const char* selection) const;
    // A property of 32-bit items; empty when the window lacks it.
    std::vector<unsigned long> Property32(XWindow window, const char* name) const;

    // A plain window of the given colour, mapped over rect above every window created before it,
    // that records the button presses it receives.
    XWindow CreateInputWindow(const QRect& rect, QRgb colour);
    // The root position of the next button press window receives, waiting at most limit.
    std::optional<QPoint> NextButtonPress(XWindow window, std::chrono::milliseconds limit = kPatience);
    void DiscardEvents();

    void MovePointer(QPoint root);
    void PressButton(int button = 1);
    void ReleaseButton(int button = 1);
    void Click(QPoint root);
    // Both clicks go out back to back, well inside any double-click interval.
    void DoubleClick(QPoint root);
    // False if the keyboard has no key for keysym.
    [[nodiscard]] bool TapKey(XKeySym keysym);
    [[nodiscard]] bool PressKey(XKeySym keysym);
    [[nodiscard]] bool ReleaseKey(XKeySym keysym);
    // The pointer buttons held down, bit 0 for button 1 up to bit 4 for button 5.
    unsigned ButtonsHeld() const;
    // Lets go of every pointer button and key still held, so that nothing stays pressed into
    // whatever the server gets next.
    void ReleaseAll();

    void SetInputFocus(XWindow window);
    XWindow Focused() const;

    // The screen's pixels in a rectangle of root coordinates; null if it leaves the screen.
    QImage Grab(const QRect& root) const;

private:
    void Sync() const;
    std::vector<XWindow> MappedWindowsWhere(const std::function<bool(XWindow)>& chosen) const;

    pid_t server_ = -1;
    _XDisplay* display_ = nullptr;
    QString displayName_;
    XWindow settingsOwner_ = 0;
    unsigned settingsSerial_ = 0;
};

// A private Xvfb that the test itself never connects to, for a program that is the server's only
// client, as in a kiosk session: the test reads the screen from the file in which the server keeps
// it (-fbdir), not through a connection that would count as a client.
class LoneServer {
public:
    // Throws std::runtime_error, with what the server said, when it cannot start.
    explicit LoneServer(QSize screen = {1024, 768});
    // Stops the server and reaps it.
    ~LoneServer();
    LoneServer(const LoneServer&) = delete;
    LoneServer& operator=(const LoneServer&) = delete;

    const QString& DisplayName() const { return displayName_; }
    // The screen's pixels in a rectangle of root coordinates; null if it leaves the screen.
    QImage Grab(const QRect& root) const;

private:
    QTemporaryDir screenDir_;
    pid_t server_ = -1;
    QString displayName_;
};

int CountPixels(const QImage& image, QRgb colour);
// Pixels dark enough to be text drawn in black, antialiased edges included.
int CountDarkPixels(const QImage& image);
// Empty if `screen`, the trainer's window as grabbed at that scale, shows `card` exactly wherever no
// control, line of text or cut-off corner covers it; else how it differs.
QString CardMismatch(const QImage& screen, const QImage& card, double scale);
// The bounding box of the pixels of exactly that colour; null if there are none.
QRect Extent(const QImage& image, QRgb colour);

}  // namespace e2e
