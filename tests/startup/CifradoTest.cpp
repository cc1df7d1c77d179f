/*
 * Checks the character cipher that start-up uses to read stored text, and refdb::cifrar, which
 * produces that text. q::fncEncriptarCaracter takes a character's place in the first alphabet,
 * shifts it by the text length n and the character's position i, and answers the member at the
 * resulting place in the second alphabet. q::fncEncriptar applies this to each character, using
 * the string's own length. Characters outside the 62-member alphabets pass unchanged. A shift that
 * lands on place zero raises invalid call, and a string of 32768 characters raises overflow.
 * Whatever refdb::cifrar produces must come back through fncEncriptar as the original.
 */
#include "refdb/Cifrado.h"
#include "platform/vb/Error.h"
#include "startup/Cifrado.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>
#include <stdexcept>

using q::fncEncriptar;
using q::fncEncriptarCaracter;
using testsupport::errorOf;

// Both alphabets must hold the same characters, each exactly once, so the mapping between them is
// one to one. Ñ and ñ must be members.
TEST(Cifrado, AlphabetsHoldTheSameSixtyTwoCharacters)
{
    ASSERT_EQ(q::kAlfabetoOrigen.size(), 62);
    ASSERT_EQ(q::kAlfabetoDestino.size(), 62);
    for (QChar c : q::kAlfabetoOrigen) {
        EXPECT_EQ(q::kAlfabetoOrigen.count(c), 1);
        EXPECT_EQ(q::kAlfabetoDestino.count(c), 1) << QString(c).toStdString();
    }
    EXPECT_TRUE(q::kAlfabetoOrigen.contains(QChar(0x00D1)) && q::kAlfabetoOrigen.contains(QChar(0x00F1)));
}

TEST(Cifrado, WorkedValues)
{
    // n = 10, i = 3: "T" stands 20th in the first alphabet, x = 7 -> 7th of the second ("0");
    // "Q" stands 2nd, x = -11, e = 51 -> 51st ("h").
    EXPECT_EQ(fncEncriptarCaracter(QStringLiteral("T"), 10, 3), QStringLiteral("0"));
    EXPECT_EQ(fncEncriptarCaracter(QStringLiteral("Q"), 10, 3), QStringLiteral("h"));
    // In the string form, T stands 3rd in a 10-character string, so it gets the same n and i as
    // the direct call above and the same replacement.
    EXPECT_EQ(fncEncriptar(QStringLiteral("--T-------")), QStringLiteral("--0-------"));
    EXPECT_EQ(fncEncriptar(QStringLiteral("--Q-------")), QStringLiteral("--h-------"));
    // Ñ and ñ are ordinary members: "Ñ" is 42nd, 42 - 1 - 1 = 40 -> "q"; "ñ" is 9th, 9 - 1 - 1 = 7 -> "0".
    EXPECT_EQ(fncEncriptar(QStringLiteral("Ñ")), QStringLiteral("q"));
    EXPECT_EQ(fncEncriptar(QStringLiteral("ñ")), QStringLiteral("0"));
    // An empty string returns an empty string and raises no error.
    EXPECT_EQ(fncEncriptar(QString()), QString());
}

TEST(Cifrado, PlaceReducingToZeroRaisesInvalidArgument)
{
    // "7" is 13th of the first alphabet: 13 - 10 - 3 = 0.
    EXPECT_EQ(errorOf([] { fncEncriptarCaracter(QStringLiteral("7"), 10, 3); }), vb::errInvalidCall);
    // This is the same failing case through the string form: length 10, position 3.
    EXPECT_EQ(errorOf([] { fncEncriptar(QStringLiteral("--7-------")); }), vb::errInvalidCall);
    // x = -62 fails the same way.
    EXPECT_EQ(errorOf([] { fncEncriptarCaracter(QStringLiteral("k"), 60, 3); }), vb::errInvalidCall);
    // A length of 32768 raises overflow, which is a different error from a bad place.
    EXPECT_EQ(errorOf([] { fncEncriptar(QString(32768, QLatin1Char('-'))); }), vb::errOverflow);
}

TEST(Cifrado, CharactersOutsideTheAlphabetPassUnchanged)
{
    // None of these characters is in the alphabets, so the whole string must come back exactly as
    // it went in.
    const QString fuera = QStringLiteral(";  .,-=Uuáé{}\\/:");
    EXPECT_EQ(fncEncriptar(fuera), fuera);
    // The separators keep their places in enciphered text, so a list split on ";" splits the same
    // way after deciphering.
    const QString lista = fncEncriptar(QStringLiteral("ab;cd; ef"));
    EXPECT_EQ(lista.at(2), QLatin1Char(';'));
    EXPECT_EQ(lista.mid(5, 2), QStringLiteral("; "));
}

TEST(Cifrado, ReplacementDependsOnPositionAndLength)
{
    // A change of position alone changes the result.
    EXPECT_NE(fncEncriptarCaracter(QStringLiteral("a"), 20, 4),
              fncEncriptarCaracter(QStringLiteral("a"), 20, 5));
    // Positions 4 and 66 differ by 62, and with the same length they give the same result.
    EXPECT_EQ(fncEncriptarCaracter(QStringLiteral("a"), 70, 4),
              fncEncriptarCaracter(QStringLiteral("a"), 70, 66));
    // A change of length alone changes the result.
    EXPECT_NE(fncEncriptarCaracter(QStringLiteral("a"), 20, 4),
              fncEncriptarCaracter(QStringLiteral("a"), 21, 4));
}

TEST(CifradoInverso, RoundTripsEveryProducibleText)
{
    const QString servidores = QStringLiteral("srv-central01.salud.local;srv-respaldo02.salud.local;"
                                              "10.20.30.40;srv-sucursal03.salud.local;zona-norte");
    for (const QString& plano :
         {QString(), QStringLiteral("Qv7demo2xz"), QStringLiteral("ÑandúPeña 1"), servidores,
          q::kAlfabetoDestino.left(61).toString(), QString(5000, QLatin1Char('k'))}) {
        // Each text is enciphered, must keep its length, and must decipher back exactly. The texts
        // run from empty to 5000 characters and include Ñ and 61 members of the second alphabet.
        const QString guardado = refdb::cifrar(plano);
        EXPECT_EQ(guardado.size(), plano.size());
        EXPECT_EQ(fncEncriptar(guardado), plano) << plano.left(80).toStdString();
    }
}

TEST(CifradoInverso, RefusesTheCapitalIWhichTheCipherNeverProduces)
{
    EXPECT_THROW(refdb::cifrar(QStringLiteral("Initial Catalog")), std::invalid_argument);
    EXPECT_THROW(refdb::cifrar(QString(32768, QLatin1Char('-'))), std::invalid_argument);
    // Small "i" is produced.
    EXPECT_EQ(fncEncriptar(refdb::cifrar(QStringLiteral("initial"))), QStringLiteral("initial"));
}
