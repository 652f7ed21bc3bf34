/*
 * Checks the two conversions between doubles and the trainer's comma notation. Render rounds to 15
 * significant digits, half up, and then picks the fixed or the exponent form; Read takes plain
 * digits with a comma and throws ConvertError on the malformed texts tried here. Tables cover the
 * edges of each, a sweep runs operands through Read, multiplication and Render against
 * DecimalProduct, and the last test repeats a few conversions under locales with different decimal
 * separators.
 */
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "DecimalProduct.h"
#include "exercise/NumberText.h"

using exercise::Read;
using exercise::Render;

// Only std::string needs declaring: double and QByteArray, the other column types, are built into
// Qt's meta-type system.
Q_DECLARE_METATYPE(std::string)

namespace {

// Every decimal operand text the generator can show: whole part 0..19 and the drawn field 0..99
// written as drawn, 0,0 replaced by 0,1 (so "0,1" stands once).
std::vector<std::string> AllOperandTexts() {
    // Ends up with 20 x 100 - 1 = 1999 texts, which times ten factors makes the 19 990 pairs of
    // the sweep.
    std::vector<std::string> texts;
    for (int whole = 0; whole < 20; ++whole) {
        for (int field = 0; field < 100; ++field) {
            if (whole == 0 && field == 0) continue;
            // std::to_string does not pad, so field 5 gives 13,5 and field 50 gives 13,50:
            // different texts of the same value.
            texts.push_back(std::to_string(whole) + "," + std::to_string(field));
        }
    }
    return texts;
}

// Reading the text fails as it should, with ConvertError; any other fault reaches QtTest as one.
bool Refused(const std::string& text) {
    // The value read is of no interest; returning normally counts as not refused.
    try {
        Read(text);
    } catch (const exercise::ConvertError&) {
        return true;
    }
    return false;
}

}  // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void render_data();
    void render();
    void readValid_data();
    void readValid();
    void readInvalid_data();
    void readInvalid();
    void everyProductRendersAsTheDecimalProduct();
    void underLocale_data();
    void underLocale();
};

void TestNumberText::render_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<std::string>("text");

    QTest::newRow("zero") << 0.0 << std::string("0");
    QTest::newRow("seven") << 7.0 << std::string("7");
    QTest::newRow("ten") << 10.0 << std::string("10");
    QTest::newRow("fifty-seven") << 57.0 << std::string("57");
    QTest::newRow("three tenths") << 0.3 << std::string("0,3");
    QTest::newRow("twenty-seven") << 27.0 << std::string("27");
    QTest::newRow("40,71") << 40.71 << std::string("40,71");
    QTest::newRow("199,9") << 199.9 << std::string("199,9");
    QTest::newRow("13,5 x 2 is whole, no comma") << 13.5 * 2 << std::string("27");
    // In doubles 0.1 * 3 is 0.30000000000000004; the stray 4 lies beyond the 15th digit and is
    // rounded away.
    QTest::newRow("0,1 x 3 not 0,30000000000000004") << 0.1 * 3 << std::string("0,3");
    QTest::newRow("largest product 19,99 x 10") << 19.99 * 10 << std::string("199,9");
    QTest::newRow("smallest product 0,1 x 1") << 0.1 << std::string("0,1");
    QTest::newRow("leading zeros after comma") << 0.05 << std::string("0,05");
    // An exactly representable tie: half up, where round-half-even would give ...,2.
    QTest::newRow("tie on 16th digit rounds up") << 12345678901234.25 << std::string("12345678901234,3");
    // Thirteen whole digits leave two decimals, and ,4249 rounds to ,42. Rounding in two steps,
    // first to ,425 and then half up, would wrongly give ,43.
    QTest::newRow("just under the tie rounds down") << 1234567890123.4249 << std::string("1234567890123,42");
    QTest::newRow("15 significant digits kept") << 123456789012345.0 << std::string("123456789012345");
    // Sixteen digits are one too many: dropping the 8 rounds up, and the carry runs through all
    // the nines and adds a whole digit.
    QTest::newRow("carry through nines") << 9.999999999999998 << std::string("10");
    // Fixed form from 0,0001 up to below 10^15, judged on the value rounded to 15 digits.
    QTest::newRow("0,0001 is the smallest fixed form") << 0.0001 << std::string("0,0001");
    QTest::newRow("digits after 0,000") << 0.00012345 << std::string("0,00012345");
    QTest::newRow("15 digits after 0,000") << 0.000999999999999999 << std::string("0,000999999999999999");
    // The value is below 0,0001 but rounds to it, so the form must be chosen after rounding.
    // Choosing by the raw value would give 1E-4.
    QTest::newRow("16th digit 5 just below 0,0001 rounds up to it")
        << 9.999999999999995e-5 << std::string("0,0001");
    QTest::newRow("16th digit 3 just below 0,0001 stays below")
        << 9.999999999999994e-5 << std::string("9,99999999999999E-5");
    // The exponent is written without padding zeros, and further down without a plus sign: E-5 and
    // E15, not E-05 and E+15.
    QTest::newRow("0,00009 in exponent form") << 0.00009 << std::string("9E-5");
    QTest::newRow("0,00001234 in exponent form") << 0.00001234 << std::string("1,234E-5");
    QTest::newRow("0,00001 in exponent form") << 0.00001 << std::string("1E-5");
    QTest::newRow("0,000001234 in exponent form") << 0.000001234 << std::string("1,234E-6");
    // The limits of the fixed form apply to the magnitude; the sign is only put in front.
    QTest::newRow("-0,0001 fixed") << -0.0001 << std::string("-0,0001");
    QTest::newRow("-0,00009 in exponent form") << -0.00009 << std::string("-9E-5");
    QTest::newRow("largest whole number below 10^15") << 999999999999999.0 << std::string("999999999999999");
    QTest::newRow("rounds down to stay below 10^15") << 999999999999999.4 << std::string("999999999999999");
    QTest::newRow("ten to the 15th in exponent form") << 1e15 << std::string("1E15");
    QTest::newRow("a tie that carries into 10^15") << 999999999999999.5 << std::string("1E15");
    QTest::newRow("negative") << -2.5 << std::string("-2,5");
    // Values that are not finite come out as words rather than as an error.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << std::string("NAN");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::string("INF");
}

void TestNumberText::render() {
    QFETCH(double, value);
    QFETCH(std::string, text);
    QCOMPARE(Render(value), text);
}

void TestNumberText::readValid_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("whole") << std::string("7") << 7.0;
    QTest::newRow("two decimals") << std::string("13,57") << 13.57;
    // The trailing zero matters to the text alone: 13,10 and 13,1 read as the same value.
    QTest::newRow("trailing zero kept in text") << std::string("13,10") << 13.1;
    QTest::newRow("fraction field 0") << std::string("13,0") << 13.0;
    QTest::newRow("leading zero") << std::string("0,1") << 0.1;
    QTest::newRow("nearest double of 0,3") << std::string("0,3") << 0.3;
    // More digits than a double can hold are accepted and lead to the nearest double, here that of
    // 0,1.
    QTest::newRow("many digits") << std::string("0,1000000000000000055511151231257827") << 0.1;
}

void TestNumberText::readValid() {
    QFETCH(std::string, text);
    QFETCH(double, value);
    QCOMPARE(Read(text), value);  // bit-exact: the nearest double, nothing else
}

void TestNumberText::readInvalid_data() {
    QTest::addColumn<std::string>("text");

    QTest::newRow("empty") << std::string();
    QTest::newRow("comma alone") << std::string(",");
    // The full stop is refused, not taken as a second way to write the comma.
    QTest::newRow("full stop as separator") << std::string("40.71");
    QTest::newRow("two commas") << std::string("1,2,3");
    QTest::newRow("sign") << std::string("-5");
    // Render writes exponents and minus signs but Read takes neither, so not everything Render
    // produces can be read back.
    QTest::newRow("exponent") << std::string("1E5");
    QTest::newRow("space") << std::string("4 0");
    QTest::newRow("letters") << std::string("abc");
}

void TestNumberText::readInvalid() {
    QFETCH(std::string, text);
    QVERIFY(Refused(text));
}

// 19 990 operand pairs: each 64-bit product, rounded to 15 digits, is exactly the decimal product.
// The shortest round-trip text would differ for thousands of them.
void TestNumberText::everyProductRendersAsTheDecimalProduct() {
    for (const std::string& operand : AllOperandTexts()) {
        for (int factor = 1; factor <= 10; ++factor) {
            // Both operands go through Read, and their product carries binary error, as 0,1 x 3
            // does. Render must hide that error for each pair.
            const double product = Read(operand) * Read(std::to_string(factor));
            const std::string expected = DecimalProduct(operand, factor);
            if (Render(product) != expected) {
                QFAIL(qPrintable(QString::fromStdString(operand + " x " + std::to_string(factor) + ": " +
                                                        Render(product) + " instead of " + expected)));
            }
        }
    }
}

void TestNumberText::underLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("separator");
    // As the C library names them: glibc (the comma one built by the test set-up), or Windows.
#ifdef Q_OS_WIN
    QTest::newRow("full stop locale") << QByteArray("English_United States.1252") << QByteArray(".");
    QTest::newRow("comma locale") << QByteArray("Russian_Russia.1251") << QByteArray(",");
#else
    QTest::newRow("full stop locale") << QByteArray("C.UTF-8") << QByteArray(".");
    QTest::newRow("comma locale") << QByteArray("ru_RU.UTF-8") << QByteArray(",");
#endif
}

// The trainer writes and reads the comma whatever the user's regional settings.
void TestNumberText::underLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, separator);
    // setlocale returns null for a locale the system lacks; the test then fails and names it
    // instead of running under the old one.
    QVERIFY2(std::setlocale(LC_ALL, locale.constData()) != nullptr, locale.constData());
#ifndef Q_OS_WIN  // MinGW's C++ library knows no named locale but "C"; the C library's is set
    // The C++ global locale is separate from the C library's and affects streams created later, so
    // both are switched. The old one is kept to be put back.
    const std::locale previous = std::locale::global(std::locale(locale.constData()));
#endif
    // Shows that the locale is really in force; otherwise the checks below could pass without
    // testing anything.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), separator);

    QCOMPARE(Render(40.71), std::string("40,71"));
    QCOMPARE(Render(0.1 * 3), std::string("0,3"));
    QCOMPARE(Render(27.0), std::string("27"));
    QCOMPARE(Read("13,57"), 13.57);
    // Must hold in the full stop locale too, where a locale-aware parser would accept this text.
    QVERIFY(Refused("13.57"));
    QCOMPARE(Render(Read("19,99") * 10), std::string("199,9"));

#ifndef Q_OS_WIN
    std::locale::global(previous);
#endif
    // The locale belongs to the whole process, so it is reset before the next row.
    std::setlocale(LC_ALL, "C");
}

// Nothing here needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
