/*
 * Starts private Xvfb servers and works on them from outside the programs shown there: input goes
 * in through XTest, windows are found and measured with Xlib queries, and the screen is read back
 * as images. An XSession keeps one client connection, whose requests are buffered, so the methods
 * that send input or set properties finish with a Sync. A LoneServer opens no connection and reads
 * the screen from the file Xvfb keeps it in. Both start through LaunchXvfb and end through Stop;
 * the free functions at the end measure and compare images.
 */
#include "XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// After every Qt header: Xlib's macros would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Xlib's default handler ends the process, and a window can vanish between listing and asking.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Reads from offset 0 with pread, because the child writes through a duplicate of this descriptor
// and shares its file position: a plain read would begin where the server's output ended.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}

// Reads the display number Xvfb writes once it accepts connections; empty if it exits first.
std::string AwaitDisplayNumber(int fd) {
    const auto deadline = Clock::now() + kPatience;
    std::string line;
    while (Clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        // The deadline can pass between the loop's check and this line. poll takes a negative
        // timeout as no limit at all, hence the minimum of 1 ms.
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        const int ready = poll(&readable, 1, std::max(left, 1));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char c = 0;
        // One byte at a time, so that reading stops right at the newline. A result of 0 is end of
        // file: the server exited and no write end is open any more.
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

// Waits a bounded time for the child to end; true once it is reaped.
bool Reap(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    do {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        // ECHILD means there is no such child left to wait for, which serves the caller as well as
        // reaping it here.
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        usleep(5000);
    } while (Clock::now() < deadline);
    return false;
}

// SIGTERM lets the server remove its socket and lock file; SIGKILL follows if it has not ended
// within kPatience, and the last waitpid may then block, since that signal cannot be ignored. pid
// must be a real child: kill would take -1 to mean every process it may signal.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    if (Reap(pid, kPatience)) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The number of zero bits below a channel's mask: 0xff00 gives 8. An empty mask gives 0 instead of
// looping for ever.
int MaskShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

// Tests the condition before the deadline, so it runs at least once even with a limit of zero, and
// once more after the last pause. qWait processes Qt events meanwhile, so the condition may depend
// on widgets in this process.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        QTest::qWait(2);
    }
}

namespace {

// A running Xvfb: its process, its display name, and its log (what it said, for errors).
struct Launched {
    pid_t server = -1;
    std::string number;
    // Whoever receives a Launched closes this descriptor; the struct has no destructor that would.
    int log = -1;
};

// Starts Xvfb with one screen of that many pixels of `depth` bits and the extra arguments, on a display
// number it picks itself, and waits until it accepts connections. Throws std::runtime_error, with what the
// server said, when it cannot.
Launched LaunchXvfb(QSize screen, const std::vector<std::string>& extra, int depth = 24) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) throw std::runtime_error("Xvfb is not on PATH (Debian package xvfb)");

    // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
    const std::string path = xvfb.toStdString();
    char logName[] = "/tmp/umn-e2e-xvfb-XXXXXX";
    const int log = mkostemp(logName, O_CLOEXEC);
    if (log < 0) throw std::runtime_error("cannot create a log file for Xvfb");
    // Without a name the file lasts as long as a descriptor to it is open, so nothing stays in
    // /tmp however the test ends.
    unlink(logName);
    int ready[2];
    // Close-on-exec keeps both ends out of other programs this process starts. The child lifts it
    // again for the write end alone.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(log);
        throw std::runtime_error("cannot create a pipe for Xvfb");
    }
    std::vector<std::string> arguments{
        "Xvfb",
        "-displayfd",
        std::to_string(ready[1]),
        "-screen",
        "0",
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x" + std::to_string(depth),
        "-nolisten",
        "tcp"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, so that vector must not change from here
    // to execv.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    Launched launched;
    launched.log = log;
    launched.server = fork();
    if (launched.server == 0) {
        // Should the test die without running its destructors, the server goes with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal was requested too late and
        // would not come; a changed parent pid shows that case.
        if (getppid() != parent) _exit(127);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // The write end has to survive execv under the same number, since -displayfd names it. The
        // copies made by dup2 do not inherit close-on-exec and need no such step.
        fcntl(ready[1], F_SETFD, 0);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held a write end, the pipe could not reach end of file, and a server that
    // exits early would be noticed only after the whole of kPatience.
    close(ready[1]);
    if (launched.server < 0) {
        close(ready[0]);
        close(log);
        throw std::runtime_error("cannot fork for Xvfb");
    }
    launched.number = AwaitDisplayNumber(ready[0]);
    close(ready[0]);
    if (launched.number.empty()) {
        // The server is ended before its log is read, so the message holds everything it wrote. If
        // it has already exited, this just reaps it.
        Stop(launched.server);
        const std::string said = ReadAll(log);
        close(log);
        throw std::runtime_error("Xvfb did not come up: " + said);
    }
    return launched;
}

}  // namespace

// A constructor that throws does not get its destructor run, so each failure after the launch
// stops the server here, and closes the connection if one was opened.
XSession::XSession(QSize screen, int depth) {
    const Launched launched = LaunchXvfb(screen, {}, depth);
    server_ = launched.server;
    displayName_ = QStringLiteral(":") + QString::fromStdString(launched.number);
    display_ = XOpenDisplay(displayName_.toLocal8Bit().constData());
    if (display_ == nullptr) {
        Stop(server_);
        const std::string said = ReadAll(launched.log);
        close(launched.log);
        throw std::runtime_error("Xvfb did not come up on :" + launched.number + ": " + said);
    }
    close(launched.log);
    // Xlib keeps one error handler for the whole process, so this also covers its other
    // connections. Failed requests then show up only in the return values the methods check.
    XSetErrorHandler(IgnoreXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        Stop(server_);
        throw std::runtime_error("the X server has no XTest extension");
    }
}

// The connection closes while the server still runs: Xlib treats a lost server as a fatal I/O
// error and would end the test process.
XSession::~XSession() {
    XCloseDisplay(display_);
    Stop(server_);
}

XWindow XSession::Root() const { return DefaultRootWindow(display_); }

QSize XSession::ScreenSize() const {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

// Publishes the value as an XSETTINGS manager would. The first call also creates the owner window,
// takes the selection and announces it; later calls replace the property on the same window, which
// clients watching that window are notified of.
void XSession::PublishXftDpi(int dpi) {
    // The settings laid out as XSETTINGS has them, in this machine's byte order.
    QByteArray settings;
    const auto card32 = [&](quint32 value) { settings.append(reinterpret_cast<const char*>(&value), 4); };
    const QByteArray name("Xft/DPI");
    // This first byte tells readers the byte order of the numbers that follow, so card32 can
    // append them as they lie in memory.
    settings.append(char(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst));
    settings.append(3, '\0');
    card32(settingsSerial_);
    card32(1);                 // settings
    settings.append(char(0));  // an integer
    settings.append(char(0));
    const auto nameLength = static_cast<quint16>(name.size());
    settings.append(reinterpret_cast<const char*>(&nameLength), 2);
    settings.append(name);
    // Pads the name to a multiple of 4: "Xft/DPI" has 7 bytes and gets 1 zero. The outer remainder
    // keeps a name that already fits from getting 4 more.
    settings.append((4 - name.size() % 4) % 4, '\0');
    card32(settingsSerial_);  // last changed
    // The setting counts in 1/1024 of a dot per inch, so 96 is sent as 98304.
    card32(static_cast<quint32>(dpi * 1024));
    ++settingsSerial_;

    const Atom property = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
    const bool first = settingsOwner_ == 0;
    if (first) settingsOwner_ = XCreateSimpleWindow(display_, Root(), 0, 0, 1, 1, 0, 0, 0);
    // The property is in place before the selection is taken, so a client that finds the owner
    // also finds the settings.
    XChangeProperty(display_, settingsOwner_, property, property, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(settings.constData()), int(settings.size()));
    if (first) {
        const Atom selection = XInternAtom(display_, "_XSETTINGS_S0", False);
        XSetSelectionOwner(display_, selection, settingsOwner_, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = Root();
        manager.xclient.message_type = XInternAtom(display_, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = static_cast<long>(selection);
        manager.xclient.data.l[2] = static_cast<long>(settingsOwner_);
        // Clients already running learn from this message on the root window that a manager has
        // appeared; later ones can ask for the selection's owner.
        XSendEvent(display_, Root(), False, StructureNotifyMask, &manager);
    }
    Sync();
}

// Replaces the whole resource string, so entries missing from resources are gone. Xlib reads this
// property when a display is opened, so it should be set before the program starts.
void XSession::SetResources(const QByteArray& resources) {
    XChangeProperty(display_, Root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.constData()), int(resources.size()));
    Sync();
}

// Returns once the server has processed everything sent so far. That says nothing of other
// clients, which may still have the resulting events ahead of them; tests wait for those with
// WaitUntil.
void XSession::Sync() const { XSync(display_, False); }

std::vector<unsigned long> XSession::Property32(XWindow window, const char* name) const {
    const Atom property = XInternAtom(display_, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Reads at most 64 items. An absent property, one of another format or a window that has
    // vanished gives an empty vector.
    if (XGetWindowProperty(display_, window, property, 0, 64, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            items.assign(longs, longs + count);
        }
        XFree(data);
    }
    return items;
}

// Looks at the root's direct children, in the order XQueryTree lists them: from the bottom of the
// stack to the top. A window that vanishes meanwhile fails the attribute query and is left out.
std::vector<XWindow> XSession::MappedWindowsWhere(const std::function<bool(XWindow)>& chosen) const {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> found;
    if (XQueryTree(display_, Root(), &root, &parent, &children, &count) == 0) return found;
    for (unsigned int i = 0; i < count; ++i) {
        if (!chosen(children[i])) continue;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.push_back(children[i]);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

std::vector<XWindow> XSession::MappedWindowsOf(qint64 pid) const {
    return MappedWindowsWhere([&](XWindow window) {
        // The program sets this property on its windows itself, so a window without it matches no
        // pid.
        const auto owner = Property32(window, "_NET_WM_PID");
        return owner.size() == 1 && static_cast<qint64>(owner[0]) == pid;
    });
}

std::vector<XWindow> XSession::MappedWindowsOfClass(const QString& windowClass) const {
    return MappedWindowsWhere([&](XWindow window) {
        XClassHint hint{};
        if (XGetClassHint(display_, window, &hint) == 0) return false;
        const bool same =
            hint.res_class != nullptr &&
            QString::fromLocal8Bit(hint.res_class).compare(windowClass, Qt::CaseInsensitive) == 0;
        // Xlib allocates the two strings separately, so each is freed, and only after the
        // comparison has used them.
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
        return same;
    });
}

QRect XSession::Geometry(XWindow window) const {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent window, so the window's own corner is
    // translated to root coordinates instead. A window that is gone gives a null rectangle.
    if (!XTranslateCoordinates(display_, window, Root(), 0, 0, &x, &y, &child)) return {};
    return {x, y, attributes.width, attributes.height};
}

int XSession::Depth(XWindow window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) == 0 ? 0 : attributes.depth;
}

XWindow XSession::SelectionOwner(const char* selection) const {
    return XGetSelectionOwner(display_, XInternAtom(display_, selection, False));
}

XWindow XSession::CreateInputWindow(const QRect& rect, QRgb colour) {
    XColor exact{};
    // Widens 8 bits to the 16 that X uses: 255 * 257 is 65535, so full intensity stays full.
    exact.red = static_cast<unsigned short>(qRed(colour) * 257);
    exact.green = static_cast<unsigned short>(qGreen(colour) * 257);
    exact.blue = static_cast<unsigned short>(qBlue(colour) * 257);
    XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &exact);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = exact.pixel;
    // A window manager leaves such a window alone, so it appears exactly at rect. The event mask
    // below brings its presses to this connection, where NextButtonPress looks for them.
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask;
    const Window window =
        XCreateWindow(display_, Root(), rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
                      static_cast<unsigned>(rect.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XMapWindow(display_, window);
    Sync();
    return window;
}

// Takes events off the queue up to the first press on window and drops the others, presses on
// other windows included. Events behind the match stay queued for the next call; null means the
// limit passed.
std::optional<QPoint> XSession::NextButtonPress(XWindow window, std::chrono::milliseconds limit) {
    std::optional<QPoint> press;
    WaitUntil(
        [&] {
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == ButtonPress && event.xbutton.window == window) {
                    press = QPoint(event.xbutton.x_root, event.xbutton.y_root);
                    return true;
                }
            }
            return false;
        },
        limit);
    return press;
}

// Waits for the server as Sync does, then empties the event queue, so an earlier press is not
// taken for the answer to a later NextButtonPress.
void XSession::DiscardEvents() { XSync(display_, True); }

void XSession::MovePointer(QPoint root) {
    // The -1 stands for the screen the pointer is on. XTest input passes through the server like a
    // device's, so grabs and focus apply and clients do not see it marked as sent by another
    // client.
    XTestFakeMotionEvent(display_, -1, root.x(), root.y(), CurrentTime);
    Sync();
}

void XSession::PressButton(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
}

void XSession::ReleaseButton(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void XSession::Click(QPoint root) {
    MovePointer(root);
    PressButton();
    ReleaseButton();
}

// All four events go out before the one Sync, which keeps the clicks close enough together to fall
// within a double-click interval.
void XSession::DoubleClick(QPoint root) {
    MovePointer(root);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    }
    Sync();
}

// Presses the key that carries keysym, without any modifier: for a character that needs Shift, the
// caller holds Shift with PressKey around this call. False means that no key on the server's
// keyboard has it.
bool XSession::TapKey(XKeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    Sync();
    return true;
}

// The key stays down on the server until ReleaseKey or ReleaseAll lets it go.
bool XSession::PressKey(XKeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    Sync();
    return true;
}

bool XSession::ReleaseKey(XKeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    Sync();
    return true;
}

// Bit 0 stands for button 1, so buttons 1 and 3 held together give 5. ReleaseAll relies on this
// numbering.
unsigned XSession::ButtonsHeld() const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    XQueryPointer(display_, Root(), &root, &child, &rootX, &rootY, &x, &y, &state);
    unsigned held = 0;
    const unsigned int masks[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
    for (unsigned i = 0; i < 5; ++i) {
        if ((state & masks[i]) != 0) held |= 1u << i;
    }
    return held;
}

void XSession::ReleaseAll() {
    const unsigned held = ButtonsHeld();
    for (unsigned i = 0; i < 5; ++i) {
        if ((held & (1u << i)) != 0) XTestFakeButtonEvent(display_, i + 1, False, CurrentTime);
    }
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    for (unsigned code = 8; code < 256; ++code) {
        // The key map has one bit for each keycode, and X keycodes start at 8: code 38 is bit 6 of
        // byte 4. The cast keeps a byte with its top bit set from being sign-extended.
        if ((static_cast<unsigned char>(keys[code / 8]) >> (code % 8) & 1) != 0)
            XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    Sync();
}

void XSession::SetInputFocus(XWindow window) {
    // The window must be viewable. Otherwise the server refuses with an error that IgnoreXError
    // swallows, and Focused shows that the focus did not move.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    Sync();
}

XWindow XSession::Focused() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

QImage XSession::Grab(const QRect& root) const {
    const int screen = DefaultScreen(display_);
    // XGetImage fails for an area that leaves the screen, so such a rectangle gives a null image;
    // it is not clipped.
    if (!QRect(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)).contains(root))
        return {};
    XImage* shot = XGetImage(display_, Root(), root.x(), root.y(), static_cast<unsigned>(root.width()),
                             static_cast<unsigned>(root.height()), AllPlanes, ZPixmap);
    if (shot == nullptr) return {};
    const int redShift = MaskShift(shot->red_mask), greenShift = MaskShift(shot->green_mask),
              blueShift = MaskShift(shot->blue_mask);
    QImage image(root.size(), QImage::Format_RGB32);
    for (int y = 0; y < root.height(); ++y) {
        for (int x = 0; x < root.width(); ++x) {
            // With a red mask of 0xff0000 the shift is 16, and the pixel 0x336699 gives red 0x33.
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.setPixel(x, y,
                           qRgb(static_cast<int>((pixel & shot->red_mask) >> redShift),
                                static_cast<int>((pixel & shot->green_mask) >> greenShift),
                                static_cast<int>((pixel & shot->blue_mask) >> blueShift)));
        }
    }
    XDestroyImage(shot);
    return image;
}

LoneServer::LoneServer(QSize screen) {
    if (!screenDir_.isValid()) throw std::runtime_error("cannot create a folder for Xvfb's screen");
    // With -fbdir the server keeps its screen in a file in that folder, so the folder has to exist
    // before the launch and last as long as the server.
    const Launched launched = LaunchXvfb(screen, {"-fbdir", screenDir_.path().toStdString()});
    close(launched.log);
    server_ = launched.server;
    displayName_ = QStringLiteral(":") + QString::fromStdString(launched.number);
}

// Members are destroyed after this body, so the server has ended by the time screenDir_ goes.
LoneServer::~LoneServer() { Stop(server_); }

QImage LoneServer::Grab(const QRect& root) const {
    // The screen as an XWD file: a header of 32-bit big-endian fields, the colour map, the pixels.
    QFile file(screenDir_.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = file.read(100);
    if (header.size() < 100) return {};
    const auto field = [&](int index) { return qFromBigEndian<quint32>(header.constData() + 4 * index); };
    // The header's own size field is used to find what follows, since the window name after the
    // 100 bytes of fixed fields counts as part of it.
    const qint64 headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                 bytesPerLine = field(12), colours = field(19);
    if (bitsPerPixel != 32 || !QRect(0, 0, int(width), int(height)).contains(root)) return {};
    QImage image(root.size(), QImage::Format_RGB32);
    // Each entry of the colour map takes 12 bytes.
    const qint64 pixels = headerSize + 12 * colours;
    for (int y = 0; y < root.height(); ++y) {
        // With 4096 bytes a line, the screen pixel at 5,12 lies 12 * 4096 + 4 * 5 = 49172 bytes
        // after the first one. A short read or failed seek gives a null image, not a partly filled
        // one.
        if (!file.seek(pixels + (root.y() + y) * bytesPerLine + 4 * root.x())) return {};
        const QByteArray row = file.read(4 * root.width());
        if (row.size() != 4 * root.width()) return {};
        // Xvfb writes in this machine's byte order, which is what a QImage row holds too.
        std::memcpy(image.scanLine(y), row.constData(), std::size_t(row.size()));
    }
    return image;
}

// The masks drop the top byte, so alpha does not affect the comparison.
int CountPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    }
    return count;
}

// An empty result means the images agree wherever they were compared; otherwise it is text for a
// failure message. Both images are in screen pixels, and scale turns those back into window units.
QString CardMismatch(const QImage& screen, const QImage& card, double scale) {
    if (screen.size() != card.size()) {
        return QStringLiteral("the window is %1x%2, the card %3x%4")
            .arg(screen.width())
            .arg(screen.height())
            .arg(card.width())
            .arg(card.height());
    }
    // Opaque controls, the lines of text drawn over the card and the cut-off corners, in the
    // window's own units; at a fraction of a scale a control's edge also tints the screen pixel it
    // half covers.
    const QList<QRectF> covered{
        {6, 25, 378, 27},   {200, 56, 180, 25},  {16, 95, 377, 82},   {18, 352, 152, 30},
        {16, 192, 113, 33}, {264, 192, 113, 33}, {264, 512, 113, 33}, {16, 392, 210, 153},
        {0, 0, 13, 13},     {380, 0, 13, 13},    {0, 599, 13, 13},    {380, 599, 13, 13},
    };
    int compared = 0;
    int differing = 0;
    QPoint first;
    for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
            // The area this pixel covers in window units. At scale 1.5, pixel 19 spans 12.67 to
            // 13.33 and so touches a corner square that ends at 13; at scale 1, pixel 13 starts
            // right at that edge and is compared.
            const QRectF inWindow(x / scale, y / scale, 1 / scale, 1 / scale);
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const QRectF& r) { return r.intersects(inWindow); })) {
                continue;
            }
            ++compared;
            // The counter is raised only for a pixel that differs, as && skips the rest otherwise,
            // and first keeps the earliest in row order.
            if (screen.pixel(x, y) != card.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
        }
    }
    if (differing == 0) return {};
    return QStringLiteral("%1 of %2 pixels differ from the card, first at %3,%4")
        .arg(differing)
        .arg(compared)
        .arg(first.x())
        .arg(first.y());
}

int CountDarkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // qGray weights the channels, so dark is not the same as black: pure red comes to 87 and
        // counts, pure green comes to 127 and does not.
        for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 96;
    }
    return count;
}

// Uniting with a null rectangle gives the other one, so the first match sets the box and later
// ones widen it: matches at 3,5 and 10,7 give a box 8 wide and 3 high at 3,5. Without a match it
// stays null.
QRect Extent(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace e2e
