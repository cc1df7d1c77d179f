/*
 * Tests the runtime's conversion, string and error functions. The conversions covered are Val,
 * CInt, CLng, CDbl and CStr, plus Format read back through CDbl, and date serials. Failures are
 * checked through errorOf, which gives the error number the call raised. CommaLocale switches the
 * default locale to a decimal-comma one for a scope, so the same calls can be compared under both
 * conventions.
 */
#include "platform/vb/Runtime.h"
#include "support/ErrorOf.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::errorOf;

namespace {

// Runs the body under a decimal-comma default locale, then puts the earlier one back.
struct CommaLocale {
    // QLocale() is the default locale at the time it is built, and members are built before the
    // constructor body runs. So this holds the locale that was in force before the switch.
    QLocale before;
    CommaLocale() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    ~CommaLocale() { QLocale::setDefault(before); }
};

} // namespace

// Val reads only the number at the start of the text. Leading blanks and tabs are skipped, and
// spaces inside the number are skipped too ("1 2" gives 12). A carriage return ends the number
// ("12\r3" gives 12). A comma or a second dot also ends it. E or D starts an exponent, and an
// exponent with no digits is dropped ("1e" gives 1). &H numbers of up to four hex digits are
// 16-bit signed (&HFFFF gives -1). Longer ones are 32-bit (&H10000 gives 65536, &HFFFFFFFF gives
// -1). "-0" gives positive zero.
TEST(VbVal, LeadingNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},
        {"1,5", 1},
        {"1 2", 12},
        {" \t-1 5.5\n0", -15.5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"+7", 7},
        {"--5", 0},
        {"1.2.3", 1.2},
        {"150,50", 150},
        {"1e3", 1000},
        {"1.5E-2x", 0.015},
        {"2D2", 200},
        {"1e", 1},
        {"1e+", 1},
        {"3 e 2", 300},
        {"&H1F", 31},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&Hxyz", 0},
        {"-0", 0},
        {"1e-400", 0},
        {"12\r3", 12},
        {"0001.50", 1.5},
        {"123456789012", 123456789012.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_FALSE(std::signbit(Val(QStringLiteral("-0"))));
}

// A result beyond double range raises errOverflow, and so does a hex number of more than eight
// digits. Null raises errInvalidNull. A numeric variant passes through, and a string variant is
// read like text.
TEST(VbVal, OverflowAndNull)
{
    EXPECT_EQ(errorOf([] { Val(QStringLiteral("1e400")); }), errOverflow);
    EXPECT_EQ(errorOf([] { Val(QStringLiteral("&H123456789")); }), errOverflow);
    EXPECT_EQ(errorOf([] { Val(QVariant()); }), errInvalidNull);
    EXPECT_DOUBLE_EQ(Val(QVariant(2.5)), 2.5);
    EXPECT_DOUBLE_EQ(Val(QVariant(QStringLiteral("7 dias"))), 7);
}

// Val does not follow the locale: the comma still ends the number.
TEST(VbVal, SameUnderACommaLocale)
{
    CommaLocale comma;
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("150,50")), 150);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("150.50")), 150.5);
}

// Halves round to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. True is -1.
// Text is read as a whole number, and hex, exponent and sign forms are accepted; "12.5" also
// rounds to even.
TEST(VbCInt, BankersRoundingAndRange)
{
    const struct {
        QVariant in;
        int out;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {2.5001, 3},
        {0.5, 0},
        {1.5, 2},
        {32767.4, 32767},
        {-32768.5, -32768},
        {true, -1},
        {false, 0},
        {QStringLiteral(" 12 "), 12},
        {QStringLiteral("12.5"), 12},
        {QStringLiteral("13.5"), 14},
        {QStringLiteral("-7"), -7},
        {QStringLiteral("&H10"), 16},
        {QStringLiteral("1e2"), 100},
        {QStringLiteral("+3"), 3},
        {qint64(-300), -300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInt(c.in), c.out) << c.in.toString().toStdString();
}

// The range is checked after rounding, so 32767.5 rounds to 32768 and overflows. Unlike Val, text
// that is not wholly a number ("12abc", "", "inf") raises errTypeMismatch. An invalid variant and
// a null string variant both raise errInvalidNull, while NaN raises errOverflow.
TEST(VbCInt, Errors)
{
    const struct {
        QVariant in;
        int error;
    } cases[] = {
        {32767.5, errOverflow},
        {-32768.6, errOverflow},
        {40000, errOverflow},
        {QStringLiteral("70000"), errOverflow},
        {QStringLiteral("abc"), errTypeMismatch},
        {QStringLiteral(""), errTypeMismatch},
        {QStringLiteral("12abc"), errTypeMismatch},
        {QStringLiteral("inf"), errTypeMismatch},
        {QVariant(), errInvalidNull},
        {QVariant(QMetaType(QMetaType::QString)), errInvalidNull},
        {std::nan(""), errOverflow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { CInt(c.in); }), c.error) << c.in.toString().toStdString();
}

// The 32-bit range with the same rounding (40000.5 gives 40000). A date converts to its day
// serial: 2024-03-05 is 45356 days after 1899-12-30.
TEST(VbCLng, RangeAndRounding)
{
    EXPECT_EQ(CLng(QVariant(2147483647.0)), 2147483647);
    EXPECT_EQ(CLng(QVariant(-2147483648.0)), -2147483647 - 1);
    EXPECT_EQ(CLng(QVariant(40000.5)), 40000);
    EXPECT_EQ(CLng(QVariant(QStringLiteral("123456"))), 123456);
    EXPECT_EQ(errorOf([] { CLng(QVariant(2147483647.5)); }), errOverflow);
    EXPECT_EQ(errorOf([] { CLng(QVariant(QStringLiteral("x"))); }), errTypeMismatch);
    EXPECT_EQ(CLng(QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))), 45356);
}

// Texts written by Format and CStr must read back to the same value under either locale. The
// optional builds CommaLocale only on the comma pass, and the old locale comes back at the end of
// each pass.
TEST(VbCDbl, ReadsWhatFormatWritesUnderBothLocales)
{
    for (bool comma : {false, true}) {
        std::optional<CommaLocale> locale;
        if (comma)
            locale.emplace();
        for (double v : {0.0, 150.5, -1234.56, 1234567.89, 0.01}) {
            EXPECT_DOUBLE_EQ(CDbl(Format(v, QStringLiteral("0.00"))), v) << comma << " " << v;
            EXPECT_DOUBLE_EQ(CDbl(Format(v, QStringLiteral("#,##0.00"))), v) << comma << " " << v;
            EXPECT_DOUBLE_EQ(CDbl(CStr(v)), v) << comma << " " << v;
        }
    }
}

// Under the default locale a comma is only a group separator, so "1,500" gives 1500 and "150,5" is
// rejected. Under the comma locale "1,500" gives 1.5, a lone dot is still read as decimal, and
// "1,500.25" reads the comma as grouping. CInt("12,5") reads 12.5 and rounds it to even, which
// gives 12.
TEST(VbCDbl, DecimalCommaOnlyWhereTheLocaleHasIt)
{
    EXPECT_EQ(errorOf([] { CDbl(QStringLiteral("150,5")); }), errTypeMismatch);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1,500")), 1500);
    CommaLocale comma;
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("150,5")), 150.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("150.5")), 150.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1,500")), 1.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1,500.25")), 1500.25);
    EXPECT_EQ(CInt(QStringLiteral("12,5")), 12);
}

// Doubles take their shortest text (0.1 + 0.2 gives "0.3"), and a float is written at float
// precision. Large values use "E+", and negative zero gives "0". Dates are dd/MM/yyyy with the
// time only when it is not midnight. A date-time on serial day 0 shows only its time. Strings come
// back unchanged.
TEST(VbCStr, Texts)
{
    const struct {
        QVariant in;
        const char* out;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {-3.5, "-3.5"},
        {1e20, "1E+20"},
        {-0.0, "0"},
        {0.1f, "0.1"},
        {42, "42"},
        {true, "True"},
        {false, "False"},
        {QDate(2024, 3, 5), "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), "05/03/2024 09:07:03"},
        {QDateTime(QDate(1899, 12, 30), QTime(10, 30)), "10:30:00"},
        {QStringLiteral(" as typed "), " as typed "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.in), QString::fromUtf8(c.out));
    EXPECT_EQ(errorOf([] { CStr(QVariant()); }), errInvalidNull);
}

// A serial counts days from 1899-12-30, and the time is a fraction of a day (18:00 is .75). Before
// that base the fraction adds to the size of the negative number, so 1899-12-29 06:00 is -1.25 and
// not -0.75.
TEST(VbDates, DaySerialsRoundTrip)
{
    EXPECT_DOUBLE_EQ(toDateSerial(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
    EXPECT_DOUBLE_EQ(toDateSerial(QDateTime(QDate(2024, 3, 5), QTime(18, 0))), 45356.75);
    EXPECT_DOUBLE_EQ(toDateSerial(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    for (double s : {0.0, 45356.75, -1.25, 2.5})
        EXPECT_DOUBLE_EQ(toDateSerial(fromDateSerial(s)), s) << s;
}

// Trim removes only spaces, so tabs and newlines stay. An all-space text gives an empty string.
// UCase and LCase also change accented letters.
TEST(VbStrings, TrimOnlyBlanks)
{
    EXPECT_EQ(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\t a \n")), QStringLiteral("\t a \n"));
    EXPECT_EQ(LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
    EXPECT_EQ(RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
    EXPECT_EQ(Trim(QStringLiteral("    ")), QString());
    EXPECT_EQ(UCase(QStringLiteral("peña")), QStringLiteral("PEÑA"));
    EXPECT_EQ(LCase(QStringLiteral("ÁREA")), QStringLiteral("área"));
}

// As a Spanish desktop shows them: the operators never see the English texts.
TEST(VbError, StandardTextsInSpanish)
{
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {5, "Llamada a procedimiento o argumento no válidos"},
        {6, "Desbordamiento"},
        {9, "Subíndice fuera del intervalo"},
        {13, "No coinciden los tipos"},
        {91, "Variable de objeto o bloque With no establecido"},
        {94, "Uso no válido de Null"},
        {3001, "Los argumentos son de tipo incorrecto, están fuera del intervalo aceptable o están en "
               "conflicto entre sí."},
        {3021, "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un "
               "registro actual."},
        {3265,
         "No se encontró el elemento en la colección correspondiente al nombre o al ordinal solicitado."},
    };
    // Error::what() gives the same text as errorText as UTF-8 bytes. A number with no known text
    // gives an empty string.
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(c.number), QString::fromUtf8(c.text));
        EXPECT_STREQ(Error(c.number).what(), c.text);
    }
    EXPECT_EQ(errorText(12345), QString());
}
