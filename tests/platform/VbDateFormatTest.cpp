/*
 * Checks the vb runtime's date recognition and its Format function against tables of inputs and
 * expected results. Each date case runs through both IsDate and CDate, so a text that one accepts
 * the other must convert. Each refused text must make CDate throw a type-mismatch error. The
 * Format cases cover date patterns, named formats, number patterns with sections and rounding, and
 * values that are not numbers. One test switches the default QLocale and puts it back before
 * returning.
 */
#include "platform/vb/Runtime.h"
#include "support/ErrorOf.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

using namespace vb;

namespace {
// Builds a local date-time from calendar and clock parts. Omitted clock parts are zero, so a
// date-only expectation means midnight of that day.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
} // namespace

TEST(VbDates, TextsThatAreDates)
{
    // Two-digit years are split between centuries: 24 reads as 2024 but 30 as 1930. A time alone
    // lands on 1899-12-30.
    const struct {
        const char* text;
        QDateTime value;
    } cases[] = {
        {"05/03/2024", at(2024, 3, 5)},
        {"5/3/2024", at(2024, 3, 5)},
        {" 5/3/2024 ", at(2024, 3, 5)},
        {"29/02/2024", at(2024, 2, 29)},
        {"05-03-2024", at(2024, 3, 5)},
        {"05/03/24", at(2024, 3, 5)},
        {"05/03/30", at(1930, 3, 5)},
        {"05/03/2024 14:30:15", at(2024, 3, 5, 14, 30, 15)},
        {"5/3/2024 9:05", at(2024, 3, 5, 9, 5)},
        {"2024/03/05", at(2024, 3, 5)},
        {"2024-03-05", at(2024, 3, 5)},
        {"2024-03-05 00:00:00", at(2024, 3, 5)},
        {"2024-03-05T10:20:30", at(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05T10:20:30.5", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 500))},
        {"10:30", at(1899, 12, 30, 10, 30)},
        // Day and month alone fall in the current year; a three-digit year stands as it is.
        {"05/03", at(QDate::currentDate().year(), 3, 5)},
        {"5-3 10:20", at(QDate::currentDate().year(), 3, 5, 10, 20)},
        {"05/03/124", at(124, 3, 5)},
        {"05/03/099", at(1999, 3, 5)},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(IsDate(text)) << c.text;
        EXPECT_EQ(CDate(text), c.value) << c.text;
    }
}

// The refused texts include impossible days (the 31st of February, the 29th in a non-leap year),
// month 13, day zero, out-of-range clock parts, dots or mixed separators, trailing characters, and
// empty or blank text.
TEST(VbDates, TextsThatAreNot)
{
    for (const char* text :
         {"31/02/2024",    "29/02/2023", "13/13/2024",  "00/01/2024", "32/01/2024",       "01/13/2024",
          "2024/03/05/01", "31/02",      "31/02 10:20", "05/03/",     "##/##/####",       "",
          "   ",           "hoy",        "05.03.2024",  "05/03-2024", "05/03/2024 25:00", "05/03/2024 10:60",
          "2024-13-01",    "12345",      "05/03/2024x"}) {
        EXPECT_FALSE(IsDate(QString::fromUtf8(text))) << text;
        // CDate must throw rather than return, so reaching ADD_FAILURE means it gave back a value.
        // An exception of any other type escapes the catch and fails the test.
        try {
            CDate(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), errTypeMismatch) << text;
        }
    }
}

TEST(VbDates, OtherValues)
{
    EXPECT_TRUE(IsDate(QDate(2024, 3, 5)));
    EXPECT_TRUE(IsDate(at(2024, 3, 5)));
    EXPECT_FALSE(IsDate(QVariant()));
    // A plain integer is not a date to IsDate, yet CDate and Format read a number as a day serial.
    // 45356 gives 5 March 2024, and the fraction .5 adds twelve hours.
    EXPECT_FALSE(IsDate(45356));
    EXPECT_EQ(CDate(45356.5), at(2024, 3, 5, 12));
    EXPECT_EQ(CDate(QDate(2024, 3, 5)), at(2024, 3, 5));
    EXPECT_THROW(CDate(QVariant()), Error);
}

TEST(VbFormat, Dates)
{
    // In these patterns mm right after hh, or before ss, means minutes, so hh:mm:ss and mm:ss
    // print 07 from 9:07:03. Between day and year, mm is the month.
    const QDateTime t = at(2024, 3, 5, 9, 7, 3);
    const struct {
        QVariant value;
        const char* pattern;
        const char* out;
    } cases[] = {
        {t, "dd/mm/yyyy", "05/03/2024"},
        {t, "d/m/yyyy", "5/3/2024"},
        {t, "yyyy/mm/dd", "2024/03/05"},
        {t, "yyyy-mm-dd", "2024-03-05"},
        {t, "yyyymmdd", "20240305"},
        {t, "ddmmyyyy", "05032024"},
        {t, "dd-mm-yyyy", "05-03-2024"},
        {t, "hh:mm:ss", "09:07:03"},
        {t, "hh:nn", "09:07"},
        {t, "mm:ss", "07:03"},
        {t, "yyyy/mm/dd hh:mm:ss", "2024/03/05 09:07:03"},
        {t, "dd/mm/yyyy hh:mm:ss", "05/03/2024 09:07:03"},
        {t, "DD/MM/YYYY", "05/03/2024"},
        {t, "yy", "24"},
        {t, "Short Date", "05/03/2024"},
        {t, "Long Time", "09:07:03"},
        {t, "General Date", "05/03/2024 09:07:03"},
        {t, "yyyy-mm-dd\"T00:00:00\"", "2024-03-05T00:00:00"},
        {QDate(2024, 12, 31), "dd/mm/yyyy", "31/12/2024"},
        {QStringLiteral("5/3/2024"), "yyyy-mm-dd", "2024-03-05"},
        {QStringLiteral("2024-03-05 10:00:00"), "dd/mm/yyyy", "05/03/2024"},
        {QStringLiteral("no es fecha"), "dd/mm/yyyy", "no es fecha"},
        {QStringLiteral(""), "dd/mm/yyyy", ""},
        {QVariant(), "dd/mm/yyyy", ""},
        {45356, "dd/mm/yyyy", "05/03/2024"},
    };
    // Texts are parsed as dates before formatting. A text that is no date comes back unchanged,
    // and empty text or a null variant gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.out)) << c.pattern;
}

TEST(VbFormat, Numbers)
{
    // Halves round away from zero, so -2.5 with pattern 0 gives -3. -0.001 rounded to two places
    // loses its sign and prints 0.00. A second section formats negatives without their sign, a
    // quoted third section replaces zero, trailing # digits are optional, and true prints as -1.
    const struct {
        QVariant value;
        const char* pattern;
        const char* out;
    } cases[] = {
        {150.5, "0.00", "150.50"},
        {2.675, "0.00", "2.68"}, // 15 significant digits first: halves round up as written
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {-0.001, "0.00", "0.00"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.0, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.995, "#,##0.00", "1,000.00"},
        {0.5, "#,##0.00", "0.50"},
        {12.0, "0.000", "12.000"},
        {1.5, "0.00###", "1.50"},
        {1.23456789, "0.00###", "1.23457"},
        {123, "00000000", "00000123"},
        {7, "000", "007"},
        {1234, "000", "1234"},
        {3.14159, "0000000000.00000", "0000000003.14159"},
        {-42.5, "0000000000.00000", "-0000000042.50000"},
        {0, "#", ""},
        {1, "#.##", "1."},
        {0.25, "0%", "25%"},
        {1234.5, "$ #,##0.00", "$ 1,234.50"},
        {-5, "0;(0)", "(5)"},
        {0, "0.00;(0.00);\"cero\"", "cero"},
        {123456789012.0, "0", "123456789012"},
        {1e20, "0", "100000000000000000000"},
        {0.000001, "0.00", "0.00"},
        {99.5, "0", "100"},
        {QStringLiteral("150.5"), "0.00", "150.50"},
        {QStringLiteral("abc"), "0.00", "abc"},
        {QStringLiteral(""), "0.00", ""},
        {true, "0", "-1"},
        {1.5, "", "1.5"},
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "Fixed", "1234.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.out))
            << c.value.toString().toStdString() << " " << c.pattern;
}

TEST(VbFormat, NoNumberIsAnOverflow)
{
    // Infinity, minus infinity and NaN must each fail with errOverflow under every pattern.
    // errorOf runs the lambda and yields the error number it raised.
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        for (const char* pattern : {"0.00", "#,##0.00", "0%"})
            EXPECT_EQ(testsupport::errorOf([&] { Format(x, QString::fromLatin1(pattern)); }), errOverflow)
                << x << " " << pattern;
}

TEST(VbFormat, NumbersKeepThePointUnderACommaLocale)
{
    // The default locale is saved and restored by hand so that later tests see the original one.
    // EXPECT failures do not return early, so the restore always runs.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(Format(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(Format(150.5, QStringLiteral("0.00")), QStringLiteral("150.50"));
    // Under the comma-decimal locale the text 150,5 reads as 150.5, while the output still uses a
    // point and comma grouping.
    EXPECT_EQ(Format(QStringLiteral("150,5"), QStringLiteral("0.00")), QStringLiteral("150.50"));
    QLocale::setDefault(before);
}
