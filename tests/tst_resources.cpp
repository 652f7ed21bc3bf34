// What Windows reads from the built program without running it: a windowed program (no console),
// the 16-colour icon that Explorer, the Start menu and the taskbar show, the version information
// of its properties, and the manifest. Read through Windows' own resource and version calls.

#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstring>
#include <memory>

namespace {

QString Program() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(UMN_PROGRAM_NAME));
}

std::wstring Wide(const QString& text) { return text.toStdWString(); }

struct ModuleDeleter {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

QByteArray Resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return data == nullptr ? QByteArray() : QByteArray(data, int(SizeofResource(module, found)));
}

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
    *reinterpret_cast<QString*>(out) =
        IS_INTRESOURCE(name) ? QStringLiteral("#%1").arg(quintptr(name)) : QString::fromWCharArray(name);
    return FALSE;  // the first is the one Explorer shows
}

}  // namespace

class TestResources : public QObject {
    Q_OBJECT

    Module module_;

private slots:
    void initTestCase();
    void isAWindowedProgram();
    void iconIsTheEmbeddedOne();
    void versionInformation_data();
    void versionInformation();
    void manifestAsksForTheVisualStyle();
    void manifestNamesTheProgramsProcessor();
};

void TestResources::initTestCase() {
    module_.reset(LoadLibraryExW(Wide(QDir::toNativeSeparators(Program())).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    QVERIFY2(module_ != nullptr, qPrintable(Program()));
}

// Started from Explorer or the Start menu, a console program would open a console window beside
// the card.
void TestResources::isAWindowedProgram() {
    QFile file(Program());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.read(4096);
    QVERIFY(image.startsWith("MZ"));
    quint32 pe = 0;
    std::memcpy(&pe, image.constData() + 0x3c, sizeof pe);
    QVERIFY(image.mid(int(pe), 4) == QByteArray("PE\0\0", 4));
    // The optional header follows the 4-byte signature and the 20-byte file header.
    quint16 subsystem = 0;
    std::memcpy(&subsystem, image.constData() + pe + 24 + 68, sizeof subsystem);
    QCOMPARE(subsystem, quint16(IMAGE_SUBSYSTEM_WINDOWS_GUI));
}

void TestResources::iconIsTheEmbeddedOne() {
    QString first;
    EnumResourceNamesW(module_.get(), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, FirstName,
                       reinterpret_cast<LONG_PTR>(&first));
    QCOMPARE(first, QStringLiteral("IDI_ICON1"));

    // The group lists one 32x32 image of 16 colours; that image is the committed .ico's.
    const QByteArray group = Resource(module_.get(), L"IDI_ICON1", MAKEINTRESOURCEW(14));
    QCOMPARE(group.size(), 6 + 14);
    QCOMPARE(quint8(group[4]), quint8(1));
    QCOMPARE(quint8(group[6]), quint8(32));
    QCOMPARE(quint8(group[7]), quint8(32));
    QCOMPARE(quint8(group[8]), quint8(16));
    quint16 bits = 0, id = 0;
    std::memcpy(&bits, group.constData() + 6 + 6, sizeof bits);
    std::memcpy(&id, group.constData() + 6 + 12, sizeof id);
    QCOMPARE(bits, quint16(4));

    QFile ico(QStringLiteral(UMN_ICO));
    QVERIFY(ico.open(QIODevice::ReadOnly));
    const QByteArray committed = ico.readAll().mid(6 + 16);
    QCOMPARE(Resource(module_.get(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3) /* RT_ICON */), committed);
}

void TestResources::versionInformation_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("product") << "ProductName" << QStringLiteral("Умножение десятичных дробей");
    QTest::newRow("description") << "FileDescription"
                                 << QStringLiteral("Умножение десятичных дробей на натуральное число");
    QTest::newRow("file name") << "OriginalFilename" << QStringLiteral("umnozhenie.exe");
    QTest::newRow("file version") << "FileVersion" << QStringLiteral(UMN_VERSION);
    QTest::newRow("product version") << "ProductVersion" << QStringLiteral(UMN_VERSION);
}

// What the file's Properties show, in Russian; the numeric version is the project's.
void TestResources::versionInformation() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    const std::wstring path = Wide(QDir::toNativeSeparators(Program()));
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    QVERIFY(size > 0);
    QByteArray info(int(size), '\0');
    QVERIFY(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    void* fixed = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(info.constData(), L"\\", &fixed, &length) && length >= sizeof(VS_FIXEDFILEINFO));
    const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    const QStringList parts = QStringLiteral(UMN_VERSION).split(QLatin1Char('.'));
    QCOMPARE(int(HIWORD(numbers->dwFileVersionMS)), parts.value(0).toInt());
    QCOMPARE(int(LOWORD(numbers->dwFileVersionMS)), parts.value(1).toInt());

    void* text = nullptr;
    const std::wstring query = Wide(QStringLiteral("\\StringFileInfo\\041904B0\\") + key);
    QVERIFY2(VerQueryValueW(info.constData(), query.c_str(), &text, &length) && length > 0, qPrintable(key));
    QCOMPARE(QString::fromWCharArray(static_cast<const wchar_t*>(text)), value);
}

void TestResources::manifestAsksForTheVisualStyle() {
    const QByteArray manifest =
        Resource(module_.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    QVERIFY(!manifest.isEmpty());
    QVERIFY(manifest.contains("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    QVERIFY(manifest.contains("level=\"asInvoker\""));
    // Qt declares the DPI awareness itself; one from the manifest would make its call fail.
    QVERIFY(!manifest.contains("dpiAware"));
}

// Windows refuses to start a program whose manifest names another processor ("the side-by-side
// configuration is incorrect"); Wine does not check.
void TestResources::manifestNamesTheProgramsProcessor() {
    QFile file(Program());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.read(4096);
    quint32 pe = 0;
    std::memcpy(&pe, image.constData() + 0x3c, sizeof pe);
    quint16 machine = 0;
    std::memcpy(&machine, image.constData() + pe + 4, sizeof machine);
    const char* processor = machine == IMAGE_FILE_MACHINE_I386    ? "x86"
                            : machine == IMAGE_FILE_MACHINE_AMD64 ? "amd64"
                                                                  : nullptr;
    QVERIFY2(processor != nullptr, qPrintable(QString::number(machine, 16)));
    const QByteArray manifest =
        Resource(module_.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    // The common controls' assembly names "*".
    QVERIFY(manifest.contains(QByteArray("processorArchitecture=\"") + processor + '"'));
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
