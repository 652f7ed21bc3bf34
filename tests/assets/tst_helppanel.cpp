// The help panel and the mouse-down actions no control is wired to, on a window made the way the
// program makes it.

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "Unit1/Unit1.h"
#include "forms/Application.h"

namespace {

// The panel's full place on the form, once opened.
const QRect kPanel(35, 216, 343, 384);

QPoint Centre(const QWidget& widget) { return widget.mapTo(widget.window(), widget.rect().center()); }

}  // namespace

// Stands in for the desktop's URL handler, so no browser ever opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

class HelpPanelTest : public QObject {
    Q_OBJECT

    UrlCatcher catcher_;

private slots:
    void init();
    void cleanup();
    void helpTextIsFiveLines();
    void collapsedPanelLetsClicksThrough_data();
    void collapsedPanelLetsClicksThrough();
    void clickOnKeypadUnderPanelTypesDigit();
    void shape7OpensPanel();
    void shape5ClosesWindow();
    void shape6OpensHomePage();
};

void HelpPanelTest::init() {
    forms::Application->CreateForm(Form1);
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void HelpPanelTest::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    Form1->close();
}

void HelpPanelTest::helpTextIsFiveLines() {
    const QStringList lines{
        QStringLiteral("Выбор заданий производится с помощью кнопки \"задание\"."),
        QStringLiteral("Ввод ответа производится с помощью цифровых кнопок."),
        QStringLiteral("Проверить ответ можно с помощью кнопки \"проверка\"."),
        QStringLiteral("Исправить ответ можно  с помощью кнопки \"<<\"."),
        QStringLiteral("Ссылка \"ЖЮ\" отправляет нас на сайт \"Мелисота\"."),
    };
    QCOMPARE(Form1->Label6->Caption(), lines.join(QStringLiteral("\r\n")));
    // It keeps its stored width and takes the height of its text wrapped to that width.
    QCOMPARE(Form1->Label6->Width(), 280);
    const QRect wrapped =
        QFontMetrics(Form1->Label6->font())
            .boundingRect(QRect(0, 0, 280, 10000), Qt::TextWordWrap, lines.join(QLatin1Char('\n')));
    QCOMPARE(Form1->Label6->Height(), wrapped.height());
    // The layout asks for visual styles, so the panel's white shows through around the text.
    QVERIFY(Form1->Label6->Transparent());
}

// Where the opened panel would stand, the collapsed one hides nothing: each point reaches the
// control drawn there.
void HelpPanelTest::collapsedPanelLetsClicksThrough_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("beneath");
    QTest::addRow("digit 8 of the keypad") << QPoint(121, 408) << QStringLiteral("SB8");
    QTest::addRow("exit button") << QPoint(320, 528) << QStringLiteral("SpeedButton2");
    QTest::addRow("keypad heading") << QPoint(60, 365) << QStringLiteral("Label7");
    QTest::addRow("card where the help text would be") << QPoint(200, 300) << QStringLiteral("Image1");
    QTest::addRow("card where the close button would be") << QPoint(323, 576) << QStringLiteral("Image1");
}

void HelpPanelTest::collapsedPanelLetsClicksThrough() {
    QFETCH(QPoint, point);
    QFETCH(QString, beneath);
    QVERIFY(kPanel.contains(point));
    QCOMPARE(Form1->GB_spr->Width(), 0);
    const QWidget* hit = Form1->childAt(point);
    QVERIFY(hit != nullptr);
    QCOMPARE(hit->objectName(), beneath);
}

void HelpPanelTest::clickOnKeypadUnderPanelTypesDigit() {
    const QPoint digit = Centre(*Form1->SB8);
    QVERIFY(kPanel.contains(digit));
    QCOMPARE(Form1->L_otv->Caption(), QString());
    // Through the window, as a real click arrives, so the window picks the widget under the pointer.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, digit);
    QCOMPARE(Form1->L_otv->Caption(), QStringLiteral("8"));
    QCOMPARE(Form1->GB_spr->Width(), 0);
}

void HelpPanelTest::shape7OpensPanel() {
    // Children elsewhere would show on the collapsed window.
    for (const QWidget* child : {static_cast<QWidget*>(Form1->Label5), static_cast<QWidget*>(Form1->Shape8),
                                 static_cast<QWidget*>(Form1->Label6)}) {
        QCOMPARE(child->parentWidget(), Form1->GB_spr);
    }
    const QPoint helpText = Centre(*Form1->Label6);
    QVERIFY(Form1->childAt(helpText) != Form1->Label6);
    Form1->Shape7MouseDown();
    QCOMPARE(Form1->GB_spr->geometry(), kPanel);
    QCOMPARE(Form1->childAt(helpText), Form1->Label6);
    QCOMPARE(Form1->childAt(Centre(*Form1->Shape8)), Form1->Shape8);
}

void HelpPanelTest::shape5ClosesWindow() {
    QVERIFY(Form1->isVisible());
    Form1->Shape5MouseDown();
    QVERIFY(!Form1->isVisible());
}

void HelpPanelTest::shape6OpensHomePage() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher_, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "Open");
    catcher_.opened.clear();
    Form1->Shape6MouseDown();
    QCOMPARE(catcher_.opened, QList<QUrl>{QUrl(QStringLiteral("https://umnozhenie.example/"))});
    QVERIFY(Form1->isVisible());
}

// The window needs the program's application object, which makes the Qt one itself.
int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    // Closing a test's window must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    HelpPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helppanel.moc"
