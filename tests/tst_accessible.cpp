// What assistive technology is given of the trainer's window, through Qt's own accessibility
// interfaces, on the offscreen platform: the objects, their order, their actions. The offscreen
// platform has no accessibility bridge, so the events are left to the end-to-end test over AT-SPI.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "forms/Application.h"

namespace {

struct Node {
    QString role;
    QString name;
    friend bool operator==(const Node&, const Node&) = default;
};

QString RoleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::StaticText:
            return QStringLiteral("label");
        case QAccessible::Notification:
            return QStringLiteral("notification");
        case QAccessible::Button:
            return QStringLiteral("button");
        case QAccessible::Grouping:
            return QStringLiteral("panel");
        case QAccessible::Window:
            return QStringLiteral("window");
        default:
            return QString::number(role);
    }
}

QList<Node> Children(QAccessibleInterface* parent) {
    QList<Node> children;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        children << Node{RoleName(child->role()), child->text(QAccessible::Name)};
        if (parent->indexOfChild(child) != i) qWarning("child %d does not know its own place", i);
        if (child->parent() == nullptr || child->parent()->object() != parent->object()) {
            qWarning("child %d does not know its parent", i);
        }
    }
    return children;
}

QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(QAccessible::Name) == name) return parent->child(i);
    }
    return nullptr;
}

}  // namespace

Q_DECLARE_METATYPE(Node)

namespace QTest {
template <>
char* toString(const Node& node) {
    return QTest::toString(node.role + QStringLiteral(" «") + node.name + QStringLiteral("»"));
}
}  // namespace QTest

class TestAccessible : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;
    QAccessibleInterface* window_ = nullptr;

    void Press(const QString& name) {
        QAccessibleInterface* button = ChildNamed(window_, name);
        QVERIFY2(button != nullptr, qPrintable(name));
        QCOMPARE(button->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Qt's press animates a click: down for a moment, then clicked.
        QTRY_VERIFY(!qobject_cast<QAbstractButton*>(button->object())->isDown());
        QCoreApplication::processEvents();
    }

private slots:
    void init();
    void cleanup();

    void windowIsNamedByItsHeading();
    void controlsInReadingOrderWithoutDecoration();
    void buttonsSayWhatTheyDo_data();
    void buttonsSayWhatTheyDo();
    void pressClicksOnce_data();
    void pressClicksOnce();
    void openedPanelReadsWithItsText();
};

void TestAccessible::init() {
    form_ =
        std::make_unique<TForm1>(std::make_unique<ScriptedRandom>(std::vector{13, 57, 2, 0, 3, 25, 9, 1}));
    form_->setWindowTitle(forms::Application->Title());
    form_->DoCreate();
    window_ = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window_ != nullptr);
}

void TestAccessible::cleanup() { form_.reset(); }

void TestAccessible::windowIsNamedByItsHeading() {
    QCOMPARE(window_->role(), QAccessible::Window);
    QCOMPARE(window_->text(QAccessible::Name),
             QStringLiteral("Умножение десятичных дробей на натуральное число"));
    // The taskbar keeps the application's title.
    QCOMPARE(form_->windowTitle(), forms::Application->Title());
}

// Row by row, left to right; the picture, the frame, the collapsed help panel and the problem
// line's other parts are not there. The verdict is there but empty and invisible until it is given.
void TestAccessible::controlsInReadingOrderWithoutDecoration() {
    const QList<Node> expected{
        {"label", "Умножение десятичных дробей"},
        {"label", "на натуральное число"},
        {"notification", "13,57 умножить на 3 равно"},
        {"button", "Проверка"},
        {"notification", ""},
        {"button", "Далее"},
        {"label", "выбор ответа"},
        {"button", "7"},
        {"button", "8"},
        {"button", "9"},
        {"button", "4"},
        {"button", "5"},
        {"button", "6"},
        {"button", "1"},
        {"button", "2"},
        {"button", "3"},
        {"button", "0"},
        {"button", ","},
        {"button", "BSpase"},
        {"button", "Выход"},
    };
    QCOMPARE(Children(window_), expected);
    QVERIFY(window_->child(4)->state().invisible);
    QVERIFY(!window_->child(2)->state().invisible);
}

void TestAccessible::buttonsSayWhatTheyDo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("check") << "Проверка"
                           << "Проверить ответ";
    QTest::newRow("next") << "Далее"
                          << "Новый пример";
    QTest::newRow("delete keeps its caption as its name") << "BSpase"
                                                          << "Стереть последний знак ответа";
    QTest::newRow("a digit needs no description") << "7"
                                                  << "";
}

void TestAccessible::buttonsSayWhatTheyDo() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* button = ChildNamed(window_, name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(QAccessible::Description), description);
}

void TestAccessible::pressClicksOnce_data() {
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("digits and comma") << QStringList{"7", ",", "1"} << "7,1"
                                      << "";
    QTest::newRow("delete") << QStringList{"4", "0", "BSpase"} << "4"
                            << "";
    QTest::newRow("check, right") << QStringList{"4", "0", ",", "7", "1", "Проверка"} << "40,71"
                                  << "верно";
    QTest::newRow("check, wrong") << QStringList{"4", "0", "Проверка"} << "40"
                                  << "ошибка";
}

void TestAccessible::pressClicksOnce() {
    QFETCH(QStringList, pressed);
    QFETCH(QString, answer);
    QFETCH(QString, verdict);
    for (const QString& name : pressed) {
        Press(name);
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(form_->L_otv->Caption(), answer);
    QCOMPARE(form_->L_ver->Caption(), verdict);
    QCOMPARE(window_->child(2)->text(QAccessible::Name), "13,57 умножить на 3 равно " + answer);
}

void TestAccessible::openedPanelReadsWithItsText() {
    form_->Shape7MouseDown();
    QAccessibleInterface* panel = ChildNamed(window_, QStringLiteral("справка"));
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->role(), QAccessible::Grouping);
    const QList<Node> inside = Children(panel);
    QCOMPARE(inside.size(), 2);  // the close button's frame is a shape, not read
    QCOMPARE(inside[0], (Node{"label",
                              "Выбор заданий производится с помощью кнопки \"задание\".\n"
                              "Ввод ответа производится с помощью цифровых кнопок.\n"
                              "Проверить ответ можно с помощью кнопки \"проверка\".\n"
                              "Исправить ответ можно  с помощью кнопки \"<<\".\n"
                              "Ссылка \"ЖЮ\" отправляет нас на сайт \"Мелисота\"."}));
    QCOMPARE(inside[1], (Node{"label", "закрыть"}));
}

int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestAccessible test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessible.moc"
