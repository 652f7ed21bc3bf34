#include <QApplication>
#include <QTest>

#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "Unit1/Unit1Layout.h"
#include "forms/Application.h"

namespace {

ScriptedRandom* g_random = nullptr;  // owned by the window under test

// A window created the way the program creates it, drawing from a script.
std::unique_ptr<TForm1> CreateWindow(std::vector<int> draws) {
    auto random = std::make_unique<ScriptedRandom>(std::move(draws));
    g_random = random.get();
    auto form = std::make_unique<TForm1>(std::move(random));
    form->setWindowTitle(forms::Application->Title());
    form->DoCreate();
    return form;
}

void Click(forms::TSpeedButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

}  // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void creationShowsAFreshProblem();
    void windowShapeAndPlace();
    void storedGeometry_data();
    void storedGeometry();
    void stackingOrderFollowsTheTable();
    void nextDrawsANewProblem();
    void escCloses();
    void otherKeysAreIgnored_data();
    void otherKeysAreIgnored();
    void exitButtonCloses();
    void keypadButtonsReachTheirHandlers_data();
    void keypadButtonsReachTheirHandlers();
    void checkButtonShowsTheVerdict_data();
    void checkButtonShowsTheVerdict();
    void faultInAHandlerIsReportedAndTheProgramCarriesOn();
};

void TestWindow::creationShowsAFreshProblem() {
    auto form = CreateWindow({13, 57, 2, 1});
    QCOMPARE(g_random->seeds, 1);
    QCOMPARE(g_random->bounds, (std::vector{20, 100, 10, 2}));
    QCOMPARE(form->L_pr1->Caption(), QString("3"));
    QCOMPARE(form->Lbl_z->Caption(), QString(" . "));
    QCOMPARE(form->L_pr2->Caption(), QString("13,57 = "));
    QCOMPARE(form->L_otv->Caption(), QString());
    QCOMPARE(form->L_ver->Caption(), QString());
    QVERIFY(form->isVisible());
    // The problem line reads as one: each label starts where the previous one's text ends.
    QCOMPARE(form->Lbl_z->Left(), form->L_pr1->Left() + form->L_pr1->Width());
    QCOMPARE(form->L_pr2->Left(), form->Lbl_z->Left() + form->Lbl_z->Width());
    QCOMPARE(form->L_otv->Left(), form->L_pr2->Left() + form->L_pr2->Width());
    QCOMPARE(form->L_pr1->Width(), QFontMetrics(form->L_pr1->font()).horizontalAdvance("3"));
}

void TestWindow::windowShapeAndPlace() {
    auto form = CreateWindow({1, 1, 1, 1});
    QCOMPARE(form->pos(), QPoint(120, 40));
    QCOMPARE(form->size(), QSize(393, 612));
    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form->DoubleBuffered());
    QCOMPARE(form->windowTitle(), QString("tst_window"));
    QCOMPARE(form->Caption(), QString("Form1"));
    const QRegion mask = form->mask();
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(392, 0), QPoint(0, 611), QPoint(392, 611), QPoint(2, 2)}) {
        QVERIFY2(!mask.contains(corner), qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    }
    for (const QPoint inside :
         {QPoint(6, 6), QPoint(196, 0), QPoint(0, 306), QPoint(392, 306), QPoint(196, 611)}) {
        QVERIFY2(mask.contains(inside), qPrintable(QString("%1,%2").arg(inside.x()).arg(inside.y())));
    }
}

void TestWindow::storedGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("sizeTolerance");  // auto-sized labels take the free fonts' own metrics

    for (const forms::ControlSpec& stored : Form1Layout().controls) {
        if (stored.kind == forms::ControlKind::Component || !stored.parent.empty()) continue;
        const bool measured = stored.kind == forms::ControlKind::Label && stored.autoSize;
        // Where the free font matches the original metrics the stored width is reproduced exactly.
        const bool exactWidth = stored.name == "L_pr1" || stored.name == "L_pr2" || stored.name == "Lbl_z" ||
                                stored.name == "Label7";
        QTest::newRow(stored.name.data())
            << QString::fromUtf8(stored.name.data(), qsizetype(stored.name.size()))
            << QRect(stored.left, stored.top, stored.width, stored.height)
            << (measured && !exactWidth ? 2
                : measured              ? -1
                                        : 0);
    }
}

// The layout as loaded, before creation blanks and lines up the problem line.
void TestWindow::storedGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(int, sizeTolerance);
    TForm1 form(std::make_unique<ScriptedRandom>());
    const auto& control = form.Component<forms::TControl>(name.toStdString());
    QCOMPARE(control.pos(), bounds.topLeft());
    if (sizeTolerance == -1) {  // exact width, height from the font
        QCOMPARE(control.width(), bounds.width());
        QVERIFY(std::abs(control.height() - bounds.height()) <= 2);
    } else {
        QVERIFY2(std::abs(control.width() - bounds.width()) <= sizeTolerance &&
                     std::abs(control.height() - bounds.height()) <= sizeTolerance,
                 qPrintable(QString("%1x%2").arg(control.width()).arg(control.height())));
    }
}

void TestWindow::stackingOrderFollowsTheTable() {
    TForm1 form(std::make_unique<ScriptedRandom>());
    QStringList expected;
    for (const forms::ControlSpec& stored : Form1Layout().controls) {
        if (stored.kind != forms::ControlKind::Component && stored.parent.empty()) {
            expected << QString::fromUtf8(stored.name.data(), qsizetype(stored.name.size()));
        }
    }
    QStringList actual;
    for (QObject* child : form.children()) {
        if (child->isWidgetType()) actual << child->objectName();
    }
    QCOMPARE(actual, expected);
    QCOMPARE(form.Lbl_z->font().family(), QString("Liberation Serif"));
    QCOMPARE(form.Lbl_z->font().pixelSize(), 56);
    QCOMPARE(form.Label2->font().family(), QString("Carlito"));
    QVERIFY(form.SB_zpt->font().bold());
    QCOMPARE(form.L_ver->Font().Color, forms::clRed);
}

void TestWindow::nextDrawsANewProblem() {
    auto form = CreateWindow({13, 57, 2, 0});
    form->L_otv->SetCaption("40,71");
    form->L_ver->SetCaption("верно");
    g_random->Push({3, 25, 9, 1});
    Click(form->Sbtn_dal);
    QCOMPARE(form->L_pr1->Caption(), QString("10"));
    QCOMPARE(form->L_pr2->Caption(), QString("3,25 = "));
    QCOMPARE(form->L_otv->Caption(), QString());
    QCOMPARE(form->L_ver->Caption(), QString());
    QCOMPARE(g_random->bounds.size(), std::size_t{8});
    QCOMPARE(g_random->seeds, 1);
}

void TestWindow::escCloses() {
    auto form = CreateWindow({1, 1, 1, 1});
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
}

void TestWindow::otherKeysAreIgnored_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("digit") << int(Qt::Key_5) << QString("5");
    QTest::newRow("comma") << int(Qt::Key_Comma) << QString(",");
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString("\b");
    QTest::newRow("enter") << int(Qt::Key_Return) << QString("\r");
    QTest::newRow("space") << int(Qt::Key_Space) << QString(" ");
    QTest::newRow("tab") << int(Qt::Key_Tab) << QString("\t");
    QTest::newRow("letter") << int(Qt::Key_Q) << QString("q");
}

void TestWindow::otherKeysAreIgnored() {
    QFETCH(int, key);
    QFETCH(QString, text);
    auto form = CreateWindow({13, 57, 2, 0});
    form->L_otv->SetCaption("4");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(form.get(), &press);
    QVERIFY(form->isVisible());
    QCOMPARE(form->L_otv->Caption(), QString("4"));
    QCOMPARE(form->L_pr1->Caption(), QString("13,57"));
    QCOMPARE(form->L_ver->Caption(), QString());
}

void TestWindow::exitButtonCloses() {
    auto form = CreateWindow({1, 1, 1, 1});
    Click(form->SpeedButton2);
    QVERIFY(!form->isVisible());
}

void TestWindow::keypadButtonsReachTheirHandlers_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("answer");
    QTest::newRow("digits and comma") << QStringList{"SB4", "SB0", "SB_zpt", "SB7", "SB1"} << "40,71";
    QTest::newRow("every digit once")
        << QStringList{"SB1", "SB2", "SB3", "SB4", "SB5", "SB6", "SB7", "SB8", "SB9", "SB0"} << "1234567890";
    QTest::newRow("delete") << QStringList{"SB9", "SB8", "SB_bs"} << "9";
}

void TestWindow::keypadButtonsReachTheirHandlers() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, answer);
    auto form = CreateWindow({13, 57, 2, 0});
    for (const QString& name : buttons) Click(&form->Component<forms::TSpeedButton>(name.toStdString()));
    QCOMPARE(form->L_otv->Caption(), answer);
    QCOMPARE(form->L_otv->Left(), form->L_pr2->Left() + form->L_pr2->Width());
    QCOMPARE(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == form.get(), true);
}

void TestWindow::checkButtonShowsTheVerdict_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("color");
    QTest::newRow("right") << QStringList{"SB4", "SB0", "SB_zpt", "SB7", "SB1"} << "верно"
                           << QColor(0, 128, 0);
    QTest::newRow("extra zero") << QStringList{"SB4", "SB0", "SB_zpt", "SB7", "SB1", "SB0"} << "ошибка"
                                << QColor(255, 0, 0);
    QTest::newRow("empty") << QStringList{} << "ошибка" << QColor(255, 0, 0);
}

void TestWindow::checkButtonShowsTheVerdict() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, verdict);
    QFETCH(QColor, color);
    auto form = CreateWindow({13, 57, 2, 0});
    for (const QString& name : buttons) Click(&form->Component<forms::TSpeedButton>(name.toStdString()));
    Click(form->SpeedButton1);
    QCOMPARE(form->L_ver->Caption(), verdict);
    QCOMPARE(form->L_ver->Font().Color.ToQColor(), color);
    QCOMPARE(form->L_ver->geometry(), QRect(128, 188, 137, 36));
}

void TestWindow::faultInAHandlerIsReportedAndTheProgramCarriesOn() {
    auto form = CreateWindow({13, 57, 2, 0});
    QStringList reported;
    forms::Application->OnException = [&](const QString& message) { reported << message; };
    Click(form->Sbtn_dal);  // the script has no draws left
    forms::Application->OnException = nullptr;
    QCOMPARE(reported, QStringList{"script ran out of draws"});
    QVERIFY(form->isVisible());
    Click(form->SB5);
    QVERIFY(form->L_otv->Caption().endsWith("5"));
}

int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
