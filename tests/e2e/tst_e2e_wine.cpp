// The Windows build under Wine on a private X server, driven like a pupil's mouse and keyboard
// would drive it and watched only through what the server shows. Wine makes the window an X window
// of its own, its region an X SHAPE, the server's clicks and keys Windows messages.
// Usage: tst_e2e_wine PATH/TO/umnozhenie.exe [--screenshot FILE.png] [--scale FACTOR] [QtTest
// arguments], in the environment windows/wine-env prints for a prefix made by windows/wine-prefix.
// --screenshot also writes the window as it shows a right answer checked. --scale is the prefix's
// DPI over 96 (windows/wine-prefix FOLDER VERSION DPI): the window's place, size and card are
// checked at that scale; the tests that read the text are for 1 only.
#include <X11/keysym.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "DecimalProduct.h"
#include "ProgramWindow.h"
#include "XSession.h"
#include "assets/Assets.h"
#include "assets/CardPainter.h"
#include "exercise/DisplayFields.h"

using e2e::kPatience;
using e2e::WaitUntil;

namespace {

constexpr int kPatienceMs = static_cast<int>(kPatience.count());
// Wine starts its own services with the first program of a prefix, which on a loaded machine takes
// longer than any one thing the window does.
constexpr auto kWineStart = 3 * kPatience;

// Places within the window.
constexpr QRect kExpectedGeometry{120, 40, 393, 612};
// Inside the problem's frame, clear of its outline and rounded corners: the rows of the labels of
// the problem and the answer, which all stand at top 125, 42 high.
constexpr QRect kLine{18, 125, 357, 42};
constexpr QRect kVerdict{128, 188, 137, 36};
constexpr QRect kCheck{16, 192, 113, 33};
constexpr QRect kNext{264, 192, 113, 33};
constexpr QRect kExit{264, 512, 113, 33};
constexpr QRect kComma{88, 512, 66, 33};
constexpr QRect kBackspace{160, 512, 66, 33};
// Inside the card, away from any control.
constexpr QPoint kBareCard{300, 300};

// The keypad: 7 8 9 over 4 5 6 over 1 2 3, and 0 under the 1.
QRect DigitButton(int digit) {
    if (digit == 0) return {16, 512, 66, 33};
    return {16 + (digit - 1) % 3 * 72, 472 - (digit - 1) / 3 * 40, 66, 33};
}

QRgb ToQRgb(exercise::Rgb colour) { return qRgb(colour.r, colour.g, colour.b); }
const QRgb kGreen = ToQRgb(exercise::kGreen);
const QRgb kRed = ToQRgb(exercise::kRed);

// On the sentinel, away from where the window opens, so no button starts out hovered.
constexpr QPoint kParking{10, 10};
const QRgb kSentinelColour = qRgb(255, 0, 255);

// Grey levels at or above this are the card between glyphs, antialiased fringes included.
constexpr int kPaper = 235;

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < kPaper; }

bool InkInColumn(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y) {
        if (Ink(image, x, y)) return true;
    }
    return false;
}

// The runs of columns with ink, separated by columns with none: at this size the glyphs of the
// problem line never touch.
std::vector<std::pair<int, int>> InkRuns(const QImage& line) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < line.width(); ++x) {
        if (!InkInColumn(line, x)) continue;
        if (!runs.empty() && runs.back().second == x) {
            runs.back().second = x + 1;
        } else {
            runs.emplace_back(x, x + 1);
        }
    }
    return runs;
}

// One character as the answer's label draws it: the columns of its ink, the line's full height,
// so that it keeps its height above the baseline too.
struct Glyph {
    char character = '?';
    QImage picture;
    int ink = 0;  // darkness summed over the picture
};

Glyph MakeGlyph(char character, const QImage& line, std::pair<int, int> columns) {
    Glyph glyph{character, line.copy(columns.first, 0, columns.second - columns.first, line.height()), 0};
    for (int y = 0; y < glyph.picture.height(); ++y) {
        for (int x = 0; x < glyph.picture.width(); ++x) glyph.ink += 255 - qGray(glyph.picture.pixel(x, y));
    }
    return glyph;
}

// How far the run of the line's columns is from the glyph, as a share of the glyph's ink: 0 when
// drawn alike. The glyph may stand a column either way within the run.
double Distance(const QImage& line, std::pair<int, int> run, const Glyph& glyph) {
    const int width = glyph.picture.width();
    if (std::abs(run.second - run.first - width) > 1) return 1e9;
    long best = -1;
    for (int shift = -1; shift <= 1; ++shift) {
        const int left = run.first + shift;
        if (left < 0 || left + width > line.width()) continue;
        long difference = 0;
        for (int x = std::min(left, run.first); x < std::max(left + width, run.second); ++x) {
            for (int y = 0; y < line.height(); ++y) {
                const int drawn = qGray(line.pixel(x, y));
                const int expected =
                    x >= left && x < left + width ? qGray(glyph.picture.pixel(x - left, y)) : 255;
                difference += std::abs(drawn - expected);
            }
        }
        if (best < 0 || difference < best) best = difference;
    }
    return best < 0 ? 1e9 : double(best) / std::max(glyph.ink, 1);
}

// The line's text, one character per run of ink: the glyph it matches, or '?' for any other sign
// (the multiplication dot and the equals sign).
std::string ReadLine(const QImage& line, const std::vector<Glyph>& glyphs) {
    std::string text;
    for (const auto& run : InkRuns(line)) {
        char best = '?';
        double nearest = 0.15;
        for (const Glyph& glyph : glyphs) {
            const double distance = Distance(line, run, glyph);
            if (distance < nearest) {
                nearest = distance;
                best = glyph.character;
            }
        }
        text += best;
    }
    return text;
}

struct Problem {
    std::string decimal;
    int factor = 0;
    std::string shown;  // as the line reads, with the signs
};

// The problem in text such as "13,57?3?": a decimal of the generator's (whole part 0..19, one or
// two digits after the comma) and a factor 1..10, in either order, each before a sign, then nothing.
std::optional<Problem> ParseProblem(const std::string& text) {
    const auto firstSign = text.find('?');
    const auto secondSign = firstSign == std::string::npos ? firstSign : text.find('?', firstSign + 1);
    if (secondSign == std::string::npos || secondSign + 1 != text.size()) return std::nullopt;
    const std::string first = text.substr(0, firstSign);
    const std::string second = text.substr(firstSign + 1, secondSign - firstSign - 1);
    const bool decimalFirst = first.find(',') != std::string::npos;
    const std::string& decimal = decimalFirst ? first : second;
    const std::string& factor = decimalFirst ? second : first;
    const auto comma = decimal.find(',');
    const auto digitsOnly = [](const std::string& part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (comma == std::string::npos || !digitsOnly(decimal.substr(0, comma)) ||
        !digitsOnly(decimal.substr(comma + 1)) || !digitsOnly(factor) || factor.size() > 2 ||
        decimal.size() - comma - 1 > 2 || std::stoi(decimal.substr(0, comma)) > 19) {
        return std::nullopt;
    }
    const int factorValue = std::stoi(factor);
    if (factorValue < 1 || factorValue > 10) return std::nullopt;
    return Problem{decimal, factorValue, first + " . " + second + " ="};
}

}  // namespace

class E2eWine : public QObject {
    Q_OBJECT

public:
    E2eWine(QString wine, QString program, QString screenshot, qreal scale)
        : wine_(std::move(wine)),
          program_(std::move(program)),
          screenshot_(std::move(screenshot)),
          scale_(scale) {}

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void opensAtItsPlaceWithoutBorder();
    void cornersAreCutOff();
    void showsTheCardBehindItsControls();
    void keypadTypesIntoTheAnswer();
    void wrongAnswerIsRed();
    void rightAnswerIsGreen();
    void closes_data();
    void closes();
    void missingPluginIsToldInABox();

private:
    // Starts the program and waits until its window shows a problem and follows the pointer; fails
    // the test otherwise.
    void StartProgram();
    QPoint OnScreen(QPoint inWindow) const { return trainer_.OnScreen(inWindow); }
    QRect OnScreen(const QRect& inWindow) const { return trainer_.OnScreen(inWindow); }
    QImage Grab(const QRect& inWindow) const { return trainer_.Grab(inWindow); }
    QImage Line() const { return Grab(kLine); }
    // The screen's pixels there once they satisfy the condition and a second grab finds them
    // alike, so that no half-done repaint is taken; null if that does not happen in time.
    QImage Settled(const QRect& inWindow, const std::function<bool(const QImage&)>& condition) const;
    // A click as a hand makes it: pressed onto the button and held until the button is drawn
    // pressed, so that no input goes in before the program has taken what went before.
    void Click(const QRect& button, const char* what);
    // Clicks the button and waits until the problem line differs from what it was.
    void ClickChangingLine(const QRect& button, const char* what);
    void Type(const std::string& answer);
    // Clicks the keypad's backspace until the answer is gone, the line being blank without it.
    void ClearAnswer(const QImage& blank);
    // The glyphs the answer's label draws for each digit and the comma, typed one at a time.
    void LearnGlyphs(std::vector<Glyph>& glyphs);
    // Starts the program and reads its problem line with the glyphs it learns into glyphs and line;
    // fails the test where the line does not read as a problem.
    std::optional<Problem> StartAndReadProblem(std::vector<Glyph>& glyphs, std::string& line);
    void Check(QRgb colour, QImage* verdict = nullptr);
    void WriteScreenshot();

    const QString wine_;
    const QString program_;
    const QString screenshot_;
    const qreal scale_;
    std::unique_ptr<e2e::XSession> x_;
    e2e::XWindow sentinel_ = 0;
    e2e::ProgramWindow trainer_;
    // Set by a test after which Wine's server of the prefix is restarted.
    bool restartServer_ = false;
};

void E2eWine::initTestCase() {
    try {
        // Room for the window at 2x (786x1224 at 240,80) too.
        x_ = std::make_unique<e2e::XSession>(scale_ == 1 ? QSize(1024, 768) : QSize(2560, 1600));
    } catch (const std::exception& fault) {
        QFAIL(fault.what());
    }
    trainer_.UseServer(*x_);
    // Created before any window of the program, so each of them opens above it.
    sentinel_ = x_->CreateInputWindow(QRect(QPoint(0, 0), x_->ScreenSize()), kSentinelColour);
}

void E2eWine::cleanup() {
    trainer_.Stop();
    x_->DiscardEvents();
    if (std::exchange(restartServer_, false)) {
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedChannels);
        server.start(QFileInfo(wine_).dir().filePath(QStringLiteral("wineserver")), {QStringLiteral("-k")});
        if (!server.waitForFinished(kPatienceMs)) qWarning("Wine's server of the prefix did not end");
    }
}

// Wine's own processes of the prefix (its server, the desktop's explorer) end a moment after its
// last program: waited for, so that none of them still talks to the X server when it goes.
void E2eWine::cleanupTestCase() {
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    server.start(QFileInfo(wine_).dir().filePath(QStringLiteral("wineserver")), {QStringLiteral("--wait")});
    if (!server.waitForStarted(kPatienceMs)) return;
    if (!server.waitForFinished(kPatienceMs)) {
        qWarning("Wine's server of the prefix is still running");
        server.kill();
        server.waitForFinished(kPatienceMs);
    }
}

void E2eWine::StartProgram() {
    x_->MovePointer(kParking);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Wine's and the program's messages belong in the test's log.
    trainer_.Start(wine_, {program_}, environment, QProcess::ForwardedChannels, scale_,
                   std::chrono::duration_cast<std::chrono::milliseconds>(kWineStart),
                   QFileInfo(program_).fileName());
    if (QTest::currentTestFailed()) return;

    // Under Wine a window that shows need not take input yet: the pointer goes to and fro over
    // Выход until its edge is drawn hovered, and only then does anything click. A window that does
    // not follow within the patience fails the test: nothing here clicks it awake.
    const QRect edge(OnScreen(kExit.topLeft() + QPoint(0, kExit.height() / 2)), QSize(1, 1));
    const QImage untouched = x_->Grab(edge);
    int moves = 0;
    QVERIFY2(WaitUntil([&] {
                 if (moves++ % 25 == 0) x_->MovePointer(OnScreen(kExit.center() + QPoint(moves % 2, 0)));
                 return x_->Grab(edge) != untouched;
             }),
             qPrintable(QStringLiteral("the window did not follow the pointer within %1 ms: Wine took no "
                                       "pointer input for it")
                            .arg(kPatienceMs)));
}

QImage E2eWine::Settled(const QRect& inWindow, const std::function<bool(const QImage&)>& condition) const {
    QImage shot, previous;
    const bool settled = WaitUntil([&] {
        previous = std::exchange(shot, Grab(inWindow));
        return !shot.isNull() && shot == previous && condition(shot);
    });
    return settled ? shot : QImage();
}

void E2eWine::Click(const QRect& button, const char* what) {
    // Wine's style fills a pressed button; the pointer's hovering only colours its edge.
    const QRect fill(OnScreen(button.topLeft() + QPoint(5, 5)), QSize(1, 1));
    x_->MovePointer(OnScreen(button.center()));
    const QImage released = x_->Grab(fill);
    x_->PressButton();
    const bool pressed = WaitUntil([&] { return x_->Grab(fill) != released; });
    x_->ReleaseButton();
    QVERIFY2(pressed, qPrintable(QStringLiteral("%1 was not drawn pressed").arg(QString::fromUtf8(what))));
}

void E2eWine::ClickChangingLine(const QRect& button, const char* what) {
    const QImage before = Line();
    Click(button, what);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(
        !Settled(kLine, [&](const QImage& line) { return line != before; }).isNull(),
        qPrintable(QStringLiteral("clicking %1 left the answer as it was").arg(QString::fromUtf8(what))));
}

void E2eWine::Type(const std::string& answer) {
    for (const char c : answer) {
        const char name[] = {c, '\0'};
        ClickChangingLine(c == ',' ? kComma : DigitButton(c - '0'), name);
        if (QTest::currentTestFailed()) return;
    }
}

void E2eWine::ClearAnswer(const QImage& blank) {
    for (int click = 0; click < 8 && Line() != blank; ++click) {
        ClickChangingLine(kBackspace, "BSpase");
        if (QTest::currentTestFailed()) return;
    }
    QVERIFY2(Line() == blank, "BSpase did not clear the answer");
}

void E2eWine::LearnGlyphs(std::vector<Glyph>& glyphs) {
    const QImage blank = Line();
    const auto runs = InkRuns(blank);
    QVERIFY2(!runs.empty(), "the problem line is blank");
    const int problemEnd = runs.back().second;
    // The ink the answer adds, right of the problem's: the columns where the line changed.
    const auto added = [&](const QImage& before, const QImage& after, char character) {
        int first = after.width(), last = -1;
        for (int x = 0; x < after.width(); ++x) {
            for (int y = 0; y < after.height(); ++y) {
                if (after.pixel(x, y) != before.pixel(x, y) && (Ink(after, x, y) || Ink(before, x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return last < first ? Glyph{character, {}, 0} : MakeGlyph(character, after, {first, last + 1});
    };
    for (char digit = '0'; digit <= '9'; ++digit) {
        Type({digit});
        if (QTest::currentTestFailed()) return;
        const QImage typed = Line();
        glyphs.push_back(added(blank, typed, digit));
        QVERIFY2(!glyphs.back().picture.isNull(), "a digit typed no ink");
        QVERIFY2(
            InkRuns(typed).size() == runs.size() + 1 && InkRuns(typed)[runs.size() - 1].second == problemEnd,
            qPrintable(QStringLiteral("the digit %1 did not go after the problem").arg(QLatin1Char(digit))));
        ClearAnswer(blank);
        if (QTest::currentTestFailed()) return;
    }
    // A comma is only typed after a digit.
    Type("1");
    if (QTest::currentTestFailed()) return;
    const QImage one = Line();
    Type(",");
    if (QTest::currentTestFailed()) return;
    glyphs.push_back(added(one, Line(), ','));
    QVERIFY2(!glyphs.back().picture.isNull(), "the comma typed no ink");
    ClearAnswer(blank);
    if (QTest::currentTestFailed()) return;

    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            QVERIFY2(glyphs[i].picture != glyphs[j].picture,
                     qPrintable(QStringLiteral("%1 and %2 look alike")
                                    .arg(QChar::fromLatin1(glyphs[i].character))
                                    .arg(QChar::fromLatin1(glyphs[j].character))));
        }
    }
}

void E2eWine::Check(QRgb colour, QImage* verdict) {
    const QRgb other = colour == kGreen ? kRed : kGreen;
    Click(kCheck, "Проверка");
    if (QTest::currentTestFailed()) return;
    const QImage shown = Settled(kVerdict, [&](const QImage& image) {
        return e2e::CountPixels(image, colour) > 20 && e2e::CountPixels(image, other) == 0;
    });
    QVERIFY2(!shown.isNull(),
             qPrintable(QStringLiteral("no verdict in %1 after Проверка")
                            .arg(colour == kGreen ? QStringLiteral("green") : QStringLiteral("red"))));
    if (verdict != nullptr) *verdict = shown;
}

void E2eWine::opensAtItsPlaceWithoutBorder() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    // Qt places the window at the scaled point and rounds its size up to whole pixels.
    const QRect expected(
        QPoint(qRound(kExpectedGeometry.x() * scale_), qRound(kExpectedGeometry.y() * scale_)),
        QSize(qCeil(kExpectedGeometry.width() * scale_), qCeil(kExpectedGeometry.height() * scale_)));
    QCOMPARE(trainer_.Geometry(), expected);
    // What counts without a window manager is that the window asks for no border: decorations
    // flag set, no decorations.
    const auto hints = x_->Property32(trainer_.Window(), "_MOTIF_WM_HINTS");
    QVERIFY2(hints.size() >= 3, "the window has no Motif hints");
    QVERIFY(hints[0] & 2);
    QCOMPARE(hints[2], 0UL);
}

// In each corner the screen pixel one in from the corner is neither drawn nor clickable, and one 6
// pixels in (at the scale) is both.
void E2eWine::cornersAreCutOff() {
    // Under load the next program's window now and then took no pointer input at all after these
    // clicks, the sentinel's among them, and the program's end: a state of Wine's, which the
    // program cannot change, so Wine's server of the prefix is restarted after this test.
    restartServer_ = true;
    StartProgram();
    if (QTest::currentTestFailed()) return;
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            const QString where =
                QStringLiteral("%1 %2: ").arg(bottom ? QStringLiteral("bottom") : QStringLiteral("top"),
                                              right ? QStringLiteral("right") : QStringLiteral("left"));
            // In the screen's pixels: the cut grows with the scale.
            const auto mirrored = [&](int x, int y) {
                return trainer_.Geometry().topLeft() +
                       QPoint(right ? trainer_.Geometry().width() - 1 - x : x,
                              bottom ? trainer_.Geometry().height() - 1 - y : y);
            };
            const QPoint corner = mirrored(1, 1);
            const QPoint inside = mirrored(qRound(6 * scale_), qRound(6 * scale_));
            QVERIFY2(x_->Grab(QRect(corner, QSize(1, 1))).pixel(0, 0) == kSentinelColour,
                     qPrintable(where + QStringLiteral("the window covers its cut-off corner")));
            QVERIFY2(x_->Grab(QRect(inside, QSize(1, 1))).pixel(0, 0) != kSentinelColour,
                     qPrintable(where + QStringLiteral("the window does not draw inside its corner")));
            x_->DiscardEvents();
            // The inside click goes first: had it passed the window, it would be the sentinel's first press.
            x_->Click(inside);
            x_->Click(corner);
            const auto press = x_->NextButtonPress(sentinel_);
            QVERIFY2(press,
                     qPrintable(where +
                                QStringLiteral("the click in the corner did not reach the window beneath")));
            QVERIFY2(*press == corner,
                     qPrintable(where + QStringLiteral("the click inside the corner went through")));
        }
    }
}

// Wherever no opaque control or text stands, the window shows the card: at 1x the embedded
// picture's own pixels, as decoded here, drawn 1:1 from the window's corner under everything; at
// another scale the card painted for the screen's pixels, sharp, not the picture enlarged.
void E2eWine::showsTheCardBehindItsControls() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    const QImage card =
        (scale_ == 1 ? QImage(QString::fromLatin1(assets::kCard.data(), qsizetype(assets::kCard.size())))
                     : assets::PaintCard(scale_))
            .convertToFormat(QImage::Format_RGB32);
    const QString mismatch =
        e2e::CardMismatch(x_->Grab(trainer_.Geometry()).convertToFormat(QImage::Format_RGB32), card, scale_);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

std::optional<Problem> E2eWine::StartAndReadProblem(std::vector<Glyph>& glyphs, std::string& line) {
    StartProgram();
    if (QTest::currentTestFailed()) return std::nullopt;
    LearnGlyphs(glyphs);
    if (QTest::currentTestFailed()) return std::nullopt;
    line = ReadLine(Line(), glyphs);
    auto problem = ParseProblem(line);
    if (!problem) {
        QTest::qFail(
            qPrintable(QStringLiteral("the problem line reads «%1»").arg(QString::fromStdString(line))),
            __FILE__, __LINE__);
    }
    return problem;
}

// Each digit and the comma typed go after the problem and show a glyph of their own, the same
// glyphs as the problem's numbers; typed one after another they stand in that order.
void E2eWine::keypadTypesIntoTheAnswer() {
    std::vector<Glyph> glyphs;
    std::string problem;
    if (!StartAndReadProblem(glyphs, problem)) return;
    const std::string answer = "20,5";
    Type(answer);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ReadLine(Line(), glyphs), problem + answer);
}

// "0" is no product: the generator never draws 0,0, nor a factor 0.
void E2eWine::wrongAnswerIsRed() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    Type("0");
    if (QTest::currentTestFailed()) return;
    Check(kRed);
}

// The problem is read off the screen with the answer's own glyphs, its product typed and checked;
// one digit more makes it wrong again, and the verdict turns red.
void E2eWine::rightAnswerIsGreen() {
    std::vector<Glyph> glyphs;
    std::string line;
    const auto problem = StartAndReadProblem(glyphs, line);
    if (!problem) return;
    const std::string answer = DecimalProduct(problem->decimal, problem->factor);
    qInfo("%s %s", problem->shown.c_str(), answer.c_str());
    Type(answer);
    if (QTest::currentTestFailed()) return;
    QImage right, wrong;
    Check(kGreen, &right);
    if (QTest::currentTestFailed()) return;
    if (!screenshot_.isEmpty()) {
        WriteScreenshot();
        if (QTest::currentTestFailed()) return;
    }
    Type("0");
    if (QTest::currentTestFailed()) return;
    Check(kRed, &wrong);
    if (QTest::currentTestFailed()) return;
    // "ошибка" has a letter more than "верно".
    QVERIFY(e2e::Extent(wrong, kRed).width() > e2e::Extent(right, kGreen).width());
}

void E2eWine::WriteScreenshot() {
    // Under Wine the buttons clicked last can stay drawn hovered for a while after the pointer left
    // them; a move over the bare card ends that, and the picture waits for it.
    x_->MovePointer(OnScreen(kBareCard));
    // A button's left edge, within its rounded corners, which blend with the card.
    const auto edge = [](const QImage& shot, const QRect& button) {
        return shot.copy(button.x(), button.y() + 3, 3, button.height() - 6);
    };
    const QImage shot = Settled(QRect(QPoint(0, 0), trainer_.Geometry().size()), [&](const QImage& image) {
        if (e2e::CountPixels(image.copy(kVerdict), kGreen) <= 20) return false;
        // Every button's edge alike that of Далее, which the pointer never touched.
        std::vector<QRect> buttons{kCheck, kExit, kComma, kBackspace};
        for (int digit = 0; digit <= 9; ++digit) buttons.push_back(DigitButton(digit));
        return std::all_of(buttons.begin(), buttons.end(),
                           [&](const QRect& button) { return edge(image, button) == edge(image, kNext); });
    });
    QVERIFY2(!shot.isNull(), "the window did not settle");
    QImage picture = shot.convertToFormat(QImage::Format_ARGB32);
    // What the outline cuts off shows the sentinel; it becomes transparent.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xffffff) == (kSentinelColour & 0xffffff))
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    QVERIFY2(picture.save(screenshot_), qPrintable(QStringLiteral("cannot write ") + screenshot_));
}

void E2eWine::closes_data() { e2e::ProgramWindow::CloseRows(); }

void E2eWine::closes() {
    QFETCH(bool, byKey);
    StartProgram();
    if (QTest::currentTestFailed()) return;
    trainer_.Close(byKey, [&] { Click(kExit, "Выход"); });
}

// A school's copy with a file gone: Qt tells the pupil in a message box that the program cannot
// start; once that is closed, the program ends with status 1 (no crash) and one line saying why.
void E2eWine::missingPluginIsToldInABox() {
    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    const QDir folder = QFileInfo(program_).dir();
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = folder.relativeFilePath(files.next());
        if (relative == QStringLiteral("platforms/qwindows.dll")) continue;
        QVERIFY(QDir(copy.path()).mkpath(QFileInfo(relative).path()));
        QVERIFY(QFile::copy(files.filePath(), copy.filePath(relative)));
    }

    x_->MovePointer(kParking);
    trainer_.Launch(wine_, {copy.filePath(QFileInfo(program_).fileName())},
                    QProcessEnvironment::systemEnvironment(), QProcess::SeparateChannels,
                    QFileInfo(program_).fileName());
    if (QTest::currentTestFailed()) return;
    QProcess& process = trainer_.Process();
    std::vector<e2e::XWindow> windows;
    QVERIFY2(WaitUntil(
                 [&] {
                     return !(windows = trainer_.Windows()).empty() ||
                            process.state() == QProcess::NotRunning;
                 },
                 std::chrono::duration_cast<std::chrono::milliseconds>(kWineStart)),
             "no message box");
    QVERIFY2(process.state() == QProcess::Running, "the program ended without a message box");
    for (const e2e::XWindow window : windows)
        QVERIFY(x_->Geometry(window).size() != kExpectedGeometry.size());

    // The box's one button, OK, is its default: Enter presses it.
    QVERIFY2(trainer_.Focus(windows.back()), "the message box did not get the keyboard focus");
    QVERIFY(x_->TapKey(XK_Return));
    QVERIFY2(process.waitForFinished(kPatienceMs), "the program is still running");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString said = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(
        said.contains(QStringLiteral("umnozhenie: неустранимая ошибка Qt: Could not find the Qt platform "
                                     "plugin \"windows\"")),
        qPrintable(said));
}

int main(int argc, char** argv) {
    const char* wine = std::getenv("UMN_WINE");
    const bool prefixed = std::getenv("WINEPREFIX") != nullptr;
    if (argc < 2 || argv[1][0] == '-' || wine == nullptr || *wine == '\0' || !prefixed) {
        std::fprintf(
            stderr,
            "usage: tst_e2e_wine PATH/TO/umnozhenie.exe [--screenshot FILE.png] [--scale FACTOR] [QtTest "
            "arguments], "
            "with UMN_WINE and WINEPREFIX set (eval \"$(windows/wine-env FOLDER)\")\n");
        return 2;
    }
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QFileInfo(program).isFile()) {
        std::fprintf(stderr, "tst_e2e_wine: %s is no file\n", argv[1]);
        return 2;
    }
    if (!QFileInfo(QString::fromLocal8Bit(wine)).isExecutable()) {
        std::fprintf(stderr, "tst_e2e_wine: UMN_WINE=%s is no program\n", wine);
        return 2;
    }
    // The program and the option are taken out before QtTest reads the arguments.
    std::copy(argv + 2, argv + argc + 1, argv + 1);
    --argc;
    QString screenshot;
    qreal scale = 1;
    for (int i = 1; i < argc;) {
        const std::string_view option(argv[i]);
        if (option != "--screenshot" && option != "--scale") {
            ++i;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tst_e2e_wine: %s needs a value\n", argv[i]);
            return 2;
        }
        if (option == "--screenshot") {
            screenshot = QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath();
        } else {
            bool number = false;
            scale = QString::fromLocal8Bit(argv[i + 1]).toDouble(&number);
            if (!number || scale < 1 || scale > 4) {
                std::fprintf(stderr, "tst_e2e_wine: --scale takes a factor from 1 to 4, not %s\n",
                             argv[i + 1]);
                return 2;
            }
        }
        std::copy(argv + i + 2, argv + argc + 1, argv + i);
        argc -= 2;
    }
    QCoreApplication application(argc, argv);
    E2eWine test(QString::fromLocal8Bit(wine), program, screenshot, scale);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_wine.moc"
