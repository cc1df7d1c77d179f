/*
 * Checks the pure input helpers of text fields through table-driven cases: mask application with
 * caret, beeps and colour; date and numeric limit checks with their messages and rewritten text;
 * character-class filters; fixed decimals; proper-case names; and date assembly from bare digits.
 * Each table row is traced with SCOPED_TRACE on its input text, so a failure names the row.
 */
#include "ui/EntradaTexto.h"

#include <gtest/gtest.h>

using namespace q::entrada;

namespace {
const QString kMascara = QStringLiteral("##/##/####");

// Builds a date-time on the whole hour h, with minutes at zero.
QDateTime dia(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}
} // namespace

TEST(Mascara, SeparatorsCutsAndRefusals)
{
    // caret is the cursor after the keystroke; escribir says whether the result should replace the
    // field's text; pitidos is the number of beeps expected.
    struct Caso {
        const char* texto;
        int caret;
        bool escribir;
        const char* resultado;
        int caretFinal;
        int pitidos;
        Color color;
    };
    const Caso casos[] = {
        {"123", 3, true, "12/3", 4, 0, Color::Aceptado},
        {"12/34/5678", 10, true, "12/34/5678", 10, 0, Color::Aceptado},
        {"12345678", 8, true, "12/34/5678", 10, 0, Color::Aceptado},  // pasted: both separators
        {"112/34/5678", 1, true, "112/34/567", 10, 2, Color::Rojo},   // cut with a beep, then red
        {"12a", 3, false, "", 0, 1, Color::Rojo},                     // a letter: red, kept as typed
        {"1/2/2024", 8, false, "", 0, 1, Color::Rojo},                // one-digit day: red while typing
        {"", 0, true, "", 0, 0, Color::SinCambio},                    // emptied: colour unchanged
        {"123456789", 9, true, "12/34/5678", 10, 1, Color::Aceptado}, // mask exhausted: rest dropped
        {"a", 1, false, "", 0, 1, Color::Rojo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto r = aplicarMascara(QString::fromUtf8(c.texto), c.caret, kMascara);
        EXPECT_EQ(r.escribir, c.escribir);
        // Text and caret are checked only when the result is written back; a refused edit is
        // judged by beeps and colour alone.
        if (c.escribir) {
            EXPECT_EQ(r.texto, QString::fromUtf8(c.resultado));
            EXPECT_EQ(r.caret, c.caretFinal);
        }
        EXPECT_EQ(r.pitidos, c.pitidos);
        EXPECT_EQ(r.color, c.color);
    }
    // "@" takes non-digits only.
    EXPECT_EQ(aplicarMascara(QStringLiteral("AB1"), 3, QStringLiteral("@@-#")).texto, QStringLiteral("AB-1"));
    // A digit in an "@" slot turns the field red.
    EXPECT_EQ(aplicarMascara(QStringLiteral("A1"), 2, QStringLiteral("@@")).color, Color::Rojo);
}

TEST(ChequeoFecha, BoundsInsideOnOutsideAndEmpty)
{
    const QDateTime min = dia(2024, 1, 10);
    const QDateTime max = dia(2024, 12, 31);
    const QString minMsg = QStringLiteral("Excede el valor Minimo permitido para este campo 10/01/2024");
    const QString maxMsg = QStringLiteral("Excede el valor Maximo permitido para este campo 31/12/2024");
    struct Caso {
        const char* texto;
        bool falla;
        QString mensaje;
        const char* reescrito; // nullptr: text not rewritten
    };
    const Caso casos[] = {
        {"15/06/2024", false, {}, "15/06/2024"},
        {"10/01/2024", false, {}, "10/01/2024"}, // on the lower bound
        {"31/12/2024", false, {}, "31/12/2024"}, // on the upper bound
        {"09/01/2024", true, minMsg, "09/01/2024"},
        {"01/01/2025", true, maxMsg, "01/01/2025"},
        {"31/02/2024", true, QStringLiteral("NO es una fecha valida"), nullptr},
        {"1/2/2024", false, {}, "01/02/2024"},
        {"5/3/24", false, {}, "05/03/2024"},
        {"", false, {}, nullptr},
        {"   ", false, {}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Kind 3 is the date kind here; the numeric test below passes 0, 1, 2 and 9.
        const auto r = cancela(QString::fromUtf8(c.texto), 3, min, max);
        EXPECT_EQ(r.falla, c.falla);
        EXPECT_EQ(r.mensaje, c.mensaje);
        // ASSERT rather than EXPECT, so the dereference below never runs on an empty optional.
        ASSERT_EQ(r.reescrito.has_value(), c.reescrito != nullptr);
        if (c.reescrito) {
            EXPECT_EQ(*r.reescrito, QString::fromUtf8(c.reescrito));
        }
    }
}

TEST(ChequeoFecha, DayAndMonthTakeTheCurrentYearAndAThreeDigitYearIsADate)
{
    // The year comes from today's date so the expected rewrites hold in any year.
    const QString anio = QString::number(QDate::currentDate().year());
    const QString minMsg = QStringLiteral("Excede el valor Minimo permitido para este campo 10/01/2024");
    struct Caso {
        const char* texto;
        QDateTime min;
        QString mensaje; // empty: accepted
        QString reescrito;
    };
    const Caso casos[] = {
        {"5/6", {}, {}, QStringLiteral("05/06/") + anio},
        {"15-06", {}, {}, QStringLiteral("15/06/") + anio},
        {"31/02", {}, QStringLiteral("NO es una fecha valida"), {}},
        {"01/02/123", dia(2024, 1, 10), minMsg, QStringLiteral("01/02/0123")},
        {"01/02/999", {}, {}, QStringLiteral("01/02/0999")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Only a lower bound is given; the upper one stays unset.
        const auto r = cancela(QString::fromUtf8(c.texto), 3, c.min, {});
        EXPECT_EQ(r.falla, !c.mensaje.isEmpty());
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_EQ(r.reescrito.value_or(QString()), c.reescrito);
    }
}

TEST(ChequeoFecha, BoundsWithTimeUnsetAndCrossed)
{
    // A bound carrying a time of day is its day: the day itself passes on either side.
    EXPECT_FALSE(validaFecha(QStringLiteral("10/01/2024"), dia(2024, 1, 10, 15), {}).falla);
    EXPECT_TRUE(validaFecha(QStringLiteral("09/01/2024"), dia(2024, 1, 10, 15), {}).falla);
    EXPECT_FALSE(validaFecha(QStringLiteral("31/12/2024"), {}, dia(2024, 12, 31, 15)).falla);
    EXPECT_TRUE(validaFecha(QStringLiteral("01/01/2025"), {}, dia(2024, 12, 31, 15)).falla);
    // Unset bounds (or 1 January 1900 and before) accept any date.
    EXPECT_FALSE(validaFecha(QStringLiteral("01/01/1850"), {}, {}).falla);
    // Both bounds sit on or before 1 January 1900, so both count as unset; otherwise 2300 would
    // exceed the 1899 maximum.
    EXPECT_FALSE(validaFecha(QStringLiteral("01/01/2300"), dia(1900, 1, 1), dia(1899, 12, 31)).falla);
    // Both bounds fail: the maximum message wins.
    const auto r = validaFecha(QStringLiteral("01/06/2024"), dia(2025, 1, 1), dia(2023, 1, 1));
    EXPECT_TRUE(r.falla);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("Excede el valor Maximo")));
}

TEST(ChequeoValor, KindsTestTheUpperLimitOnly)
{
    const QString msg = QStringLiteral("Excede el valor Maximo permitido para este campo");
    struct Caso {
        const char* texto;
        int tipo;
        bool falla;
    };
    // Kind 0 tops out at 32767, kind 1 at 2147483647 and kind 2 at 255. Negative numbers, a
    // decimal and text that is not a number all pass, since only the upper limit is tested.
    const Caso casos[] = {
        {"32767", 0, false},      {"32768", 0, true},      {"-99999", 0, false}, {"1.5", 0, false},
        {"2147483647", 1, false}, {"2147483648", 1, true}, {"255", 2, false},    {"256", 2, true},
        {"abc", 0, false},        {"99999999", 9, false}, // other kinds check nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto r = cancela(QString::fromUtf8(c.texto), c.tipo, {}, {});
        EXPECT_EQ(r.falla, c.falla);
        EXPECT_EQ(r.mensaje, c.falla ? msg : QString());
        // Numeric kinds never rewrite the text.
        EXPECT_FALSE(r.reescrito.has_value());
    }
}

TEST(Filtros, KeepTheirClassAndMoveTheCaret)
{
    struct Caso {
        Filtro filtro;
        const char* texto;
        int caret;
        const char* resultado;
        int caretFinal;
    };
    // The caret drops by one for each character removed before it: "a12b" at 4 loses two
    // characters and lands at 2. The negative filters add a leading minus and move the caret up
    // one. The numeric filters keep only the first point, so "1.2.3" at 5 becomes "1.23" at 4.
    const Caso casos[] = {
        {Filtro::Integer_Pos, "12a", 3, "12", 2},
        {Filtro::Integer_Pos, "a12b", 4, "12", 2},
        {Filtro::Integer_Pos, "1x2", 0, "12", -1}, // a caret pushed below 0 is left alone
        {Filtro::Integer_All, "-12", 3, "-12", 3},
        {Filtro::Integer_All, "1-2", 3, "12", 2},
        {Filtro::Integer_All, "--12", 4, "-12", 3},
        {Filtro::Numeric_Pos, "1.2.3", 5, "1.23", 4},
        {Filtro::Numeric_All, "-1.2.3a", 7, "-1.23", 5},
        {Filtro::Integer_Neg, "", 0, "-", 1},
        {Filtro::Integer_Neg, "5", 1, "-5", 2},
        {Filtro::Integer_Neg, "-1a2", 4, "-12", 3},
        {Filtro::Integer_Neg, "12", 2, "-12", 3},
        {Filtro::Numeric_Neg, "1.2.", 4, "-1.2", 4},
        {Filtro::Alpha_NoSymbols, "Peña Ávila 2", 12, "Peavila", 7},
        {Filtro::Numeric_WithSymbols, "Peña 12,5", 9, "ñ 12,5", 6},
        {Filtro::Alpha_All, "a1b2", 4, "ab", 2},
        {Filtro::AlphaNumeric_NoSymbols, "a-1 b", 5, "a1b", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto e = filtrar(c.filtro, QString::fromUtf8(c.texto), c.caret);
        EXPECT_EQ(e.texto, QString::fromUtf8(c.resultado));
        EXPECT_EQ(e.caret, c.caretFinal);
    }
}

TEST(Filtros, FixedDecimals)
{
    // Leading zeros are dropped and the decimals padded to two, with the caret following from 5 to
    // 3. Points beyond the first are removed; with zero decimals every point goes. Extra decimals
    // are cut, not rounded: "1.23456" keeps "1.234". The last argument decides whether a minus
    // sign survives.
    EXPECT_EQ(numericFixedDec(QStringLiteral("007.5"), 5, 2, true, false),
              (Edicion{QStringLiteral("7.50"), 3}));
    EXPECT_EQ(numericFixedDec(QStringLiteral("1.2.3"), 5, 0, false, false).texto, QStringLiteral("123"));
    EXPECT_EQ(numericFixedDec(QStringLiteral("1.2.3"), 5, 2, false, false).texto, QStringLiteral("1.23"));
    EXPECT_EQ(numericFixedDec(QStringLiteral("1.23456"), 7, 3, false, false).texto, QStringLiteral("1.234"));
    EXPECT_EQ(numericFixedDec(QStringLiteral("-4.5"), 4, 1, false, true).texto, QStringLiteral("-4.5"));
    EXPECT_EQ(numericFixedDec(QStringLiteral("-4.5"), 4, 1, false, false).texto, QStringLiteral("4.5"));
    EXPECT_EQ(numericFixedDec(QString(), 0, 2, true, false).texto, QString());
}

TEST(Caso, ProperCaseMarks)
{
    // "Mc" raises the next letter only at the start, so "ana-mcgregor" keeps "Mcgregor". A letter
    // after an apostrophe, hyphen, slash, space or point is raised, and the rest are lowered,
    // accented letters included.
    EXPECT_EQ(nombrePropio(QStringLiteral("juan mcdonald")), QStringLiteral("Juan McDonald"));
    EXPECT_EQ(nombrePropio(QStringLiteral("o'brien")), QStringLiteral("O'Brien"));
    EXPECT_EQ(nombrePropio(QStringLiteral("ana-mcgregor")), QStringLiteral("Ana-Mcgregor"));
    EXPECT_EQ(nombrePropio(QStringLiteral("PÉREZ/gómez s.a.")), QStringLiteral("Pérez/Gómez S.A."));
    EXPECT_EQ(nombrePropio(QString()), QString());
}

TEST(ArmaFecha, DigitsWithoutSeparators)
{
    // Eight digits split as 2/2/4. Five digits give a one-digit day, two for the month and a
    // two-digit year widened to 2024. When the text holds no digits, the second argument is used
    // and padded ("5/3/2024" becomes "05/03/2024").
    EXPECT_EQ(armaFecha(QStringLiteral("01022024"), {}), QStringLiteral("01/02/2024"));
    EXPECT_EQ(armaFecha(QStringLiteral("10224"), {}), QStringLiteral("1/02/2024"));
    EXPECT_EQ(armaFecha(QStringLiteral("31/12/2024"), {}), QStringLiteral("31/12/2024"));
    EXPECT_EQ(armaFecha(QStringLiteral("abc"), QStringLiteral("5/3/2024")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(armaFecha(QStringLiteral("abc"), {}), QString());
}
