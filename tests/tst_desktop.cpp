// The names by which the desktop and the software centre find the program agree: the desktop entry's
// file name, the one the running program announces, the AppStream component and its launchable,
// the theme icons' name, and the installed binary. A rename that misses one of them leaves the
// program without a menu entry, an icon or a listing, and nothing else would notice.

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>

#include "app/Startup.h"
#include "forms/Application.h"

namespace {

const QString kAppId = QStringLiteral(UMN_APP_ID);
const QString kDesktopEntry = QStringLiteral(UMN_APP_ID ".desktop");
const QString kDataDir = QStringLiteral(UMN_DATA_DIR);

// The keys of the [Desktop Entry] group, localised ones under their full name ("Name[ru]").
QMap<QString, QString> ReadDesktopEntry(const QString& path) {
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.contains(QLatin1Char('='))) {
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        }
    }
    return keys;
}

// The metainfo's texts by their path below the component, "launchable@type=desktop-id" for an
// element with that attribute, "name@lang=ru" for a translation.
QMap<QString, QString> ReadMetainfo(const QString& path) {
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return values;
    QXmlStreamReader xml(&file);
    QStringList at;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            QString step = xml.name().toString();
            const auto attributes = xml.attributes();
            if (attributes.hasAttribute(QStringLiteral("type")))
                step += QStringLiteral("@type=") + attributes.value(QStringLiteral("type")).toString();
            if (attributes.hasAttribute(QStringLiteral("xml:lang")))
                step += QStringLiteral("@lang=") + attributes.value(QStringLiteral("xml:lang")).toString();
            at << step;
        } else if (xml.isEndElement()) {
            at.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            values.insert(at.mid(1).join(QLatin1Char('/')), xml.text().toString().trimmed());
        }
    }
    if (xml.hasError()) values.insert(QStringLiteral("error"), xml.errorString());
    return values;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

    QMap<QString, QString> entry_;
    QMap<QString, QString> metainfo_;

private slots:
    void initTestCase();
    void namesAgree_data();
    void namesAgree();
    void translated_data();
    void translated();
};

void DesktopTest::initTestCase() {
    entry_ = ReadDesktopEntry(kDataDir + QLatin1Char('/') + kDesktopEntry);
    QVERIFY2(!entry_.isEmpty(), "no [Desktop Entry] group in the desktop entry");
    metainfo_ = ReadMetainfo(kDataDir + QLatin1Char('/') + kAppId + QStringLiteral(".metainfo.xml"));
    QVERIFY2(!metainfo_.contains(QStringLiteral("error")),
             qPrintable(metainfo_.value(QStringLiteral("error"))));
}

void DesktopTest::namesAgree_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The program announces itself as the program's start-up does.
    startup::CreateMainWindow();
    QTest::newRow("the running program names its desktop entry")
        << QGuiApplication::desktopFileName() + QStringLiteral(".desktop") << kDesktopEntry;
    QTest::newRow("the entry starts the installed binary")
        << entry_.value(QStringLiteral("Exec")) << QStringLiteral(UMN_PROGRAM_NAME);
    QTest::newRow("the entry's icon is the theme icons' name")
        << entry_.value(QStringLiteral("Icon")) << kAppId;
    // Qt on X11 takes the window's class from the binary's name; that is what the desktop matches.
    QTest::newRow("the entry claims the windows of the binary")
        << entry_.value(QStringLiteral("StartupWMClass")) << QStringLiteral(UMN_PROGRAM_NAME);
    QTest::newRow("the component's ID") << metainfo_.value(QStringLiteral("id")) << kAppId;
    QTest::newRow("the component launches the entry")
        << metainfo_.value(QStringLiteral("launchable@type=desktop-id")) << kDesktopEntry;
    QTest::newRow("the component provides the binary")
        << metainfo_.value(QStringLiteral("provides/binary")) << QStringLiteral(UMN_PROGRAM_NAME);
}

void DesktopTest::namesAgree() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// English by default for every desktop, Russian for the pupils' one.
void DesktopTest::translated_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
        const QString name = QString::fromLatin1(key);
        QTest::addRow("desktop entry %s", key)
            << entry_.value(name) << entry_.value(name + QStringLiteral("[ru]"));
    }
    for (const char* element : {"name", "summary"}) {
        const QString path = QString::fromLatin1(element);
        QTest::addRow("metainfo %s", element)
            << metainfo_.value(path) << metainfo_.value(path + QStringLiteral("@lang=ru"));
    }
}

void DesktopTest::translated() {
    QFETCH(QString, english);
    QFETCH(QString, russian);
    QVERIFY2(!english.isEmpty(), "no English default");
    QVERIFY2(!russian.isEmpty(), "no Russian translation");
    // Cyrillic in the default would show Russian to every desktop, the fault the entry once had.
    QVERIFY2(std::none_of(english.begin(), english.end(),
                          [](QChar c) { return c.script() == QChar::Script_Cyrillic; }),
             qPrintable(english));
    QVERIFY2(std::any_of(russian.begin(), russian.end(),
                         [](QChar c) { return c.script() == QChar::Script_Cyrillic; }),
             qPrintable(russian));
}

int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
