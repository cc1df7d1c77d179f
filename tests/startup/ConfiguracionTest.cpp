/*
 * Checks how start-up reads and completes its settings file. q::fncIni reads or writes one key.
 * The start-up steps add missing keys with their defaults, leave present keys alone, and copy the
 * values into the shared state q::estado(), turning tray and point-of-sale values into 16-bit
 * integers. arrancar replays the order start-up uses. An error raised by a step goes to
 * q::fncManejaError, which shows one message, and the run stops. The fixture resets the state
 * around each test, and desk_ records the messages.
 */
#include "startup/Configuracion.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/ini/PrivateProfile.h"
#include "startup/Estado.h"
#include "startup/ManejaError.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

using q::estado;
using q::fncIni;
using q::kArchivoIni;

namespace {

class Configuracion : public ::testing::Test {
protected:
    void SetUp() override { estado().reset(); }
    void TearDown() override { estado().reset(); }

    // Reads the whole settings file as bytes, or an empty array if it does not exist yet, so tests
    // can compare the exact layout including the CRLF line ends.
    static QByteArray archivo()
    {
        QFile f(ini::settingsPath(kArchivoIni));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the file with the given bytes. A failed ASSERT aborts only this helper.
    static void escribirArchivo(const QByteArray& texto)
    {
        QFile f(ini::settingsPath(kArchivoIni));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    // What start-up does with the file: the connection builder's completion of the server path
    // key, the read of gServidorSQL, then the completion of the other keys.
    static q::Pasos::Fin arrancar(const QString& argumento)
    {
        // The branch key comes from the argument: "4" gives Sucursal Nro4, and no argument gives
        // Default.
        const QString clave = q::fncClaveSucursal(argumento);
        q::Pasos p;
        p.accion([clave] {
            if (fncIni(true, QStringLiteral("CaminoBdSQL"), clave, {}, kArchivoIni).toString().isEmpty())
                fncIni(false, QStringLiteral("CaminoBdSQL"), clave, QStringLiteral("c:\\"), kArchivoIni);
        });
        q::agregarLeeServidorSQL(p, argumento);
        q::agregarLeeIni(p, argumento);
        // The steps run in order, and errors raised by a step go to fncManejaError. The returned
        // Fin says whether every step ran (Completo) or the run stopped (Detenido).
        return p.correr([](const vb::Error& e) { return q::fncManejaError(e); });
    }

    testsupport::TempHome home_;
    desktop::ScriptedDesktop desk_;
};

} // namespace

TEST_F(Configuracion, FncIniReadsAndWritesOneKey)
{
    // A missing key reads as empty; the default passed on a read is not what comes back.
    EXPECT_EQ(fncIni(true, "A", "k", "ignorado", kArchivoIni).toString(), QString());
    // A write answers a nonzero 16-bit value.
    const QVariant ok = fncIni(false, "Camino BD", "Sucursal Nro12", "c:\\", kArchivoIni);
    EXPECT_EQ(ok.typeId(), QMetaType::Short);
    EXPECT_NE(ok.toInt(), 0);
    // Section and key names match without regard to case.
    EXPECT_EQ(fncIni(true, "CAMINO bd", "sucursal nro12", {}, kArchivoIni).toString(),
              QStringLiteral("c:\\"));
    fncIni(false, "A", "k", QString(200, QLatin1Char('x')), kArchivoIni);
    // A 200-character value is written, but a read returns only its first 127 characters.
    EXPECT_EQ(fncIni(true, "A", "k", {}, kArchivoIni).toString(), QString(127, QLatin1Char('x')));
    const QString otra = home_.path() + "/otra/" + kArchivoIni;
    // A path with its own folder is used as given, and the write answers 1.
    EXPECT_EQ(fncIni(false, "A", "k", "v", otra).toInt(), 1);
    EXPECT_EQ(fncIni(true, "a", "K", {}, otra).toString(), QStringLiteral("v"));
}

TEST_F(Configuracion, NoFileAndNoArgumentWritesEveryDefaultButInternet)
{
    ASSERT_EQ(arrancar({}), q::Pasos::Fin::Completo);
    // Every section except INTERNET gets its defaults, in this order, with one CRLF-ended line per
    // key.
    EXPECT_EQ(archivo(),
              QByteArray("[CaminoBdSQL]\r\nDefault=c:\\\r\n"
                         "[Camino BD]\r\nDefault=C:\\\r\nNombreAPP=\r\n"
                         "[Backup]\r\nDisqueteraBackup=b:\r\n"
                         "[WINRAR]\r\nCaminoRar=c:\\WINRAR\r\n"
                         "[Impresoras]\r\nRecibos=\r\nFacturas=\r\nFacturasA=\r\nCheques=\r\nCupones=\r\n"
                         "[Bandejas]\r\nFacturas=0\r\nRecibos=0\r\nCheques=0\r\n"
                         "[PtoVta]\r\nFacturas=1\r\nRecibos=1\r\nOPagos=1\r\nRemitos=1\r\nOtros=0\r\n"));
    const auto& e = estado();
    EXPECT_EQ(e.gServidorSQL, QStringLiteral("c:\\"));
    EXPECT_EQ(e.gCaminoDatos, QStringLiteral("C:\\"));
    EXPECT_EQ(e.gDisqueteraBackup, QStringLiteral("b:"));
    EXPECT_EQ(e.gCaminoRar, QStringLiteral("c:\\WINRAR"));
    EXPECT_EQ(e.gImpCupones, QString());
    EXPECT_EQ(e.gBandejaCheques, QStringLiteral("0"));
    EXPECT_EQ(e.gPtoVtaFacturas, 1);
    EXPECT_EQ(e.gPtoVtaRemitos, 1);
    EXPECT_EQ(e.gPtoVtaOtros, 0);
    EXPECT_TRUE(desk_.messages().empty());

    // A second pass (the next server tried) finds every key present and changes nothing.
    const QByteArray antes = archivo();
    // A second run finds every key present and leaves the bytes as they were.
    ASSERT_EQ(arrancar({}), q::Pasos::Fin::Completo);
    EXPECT_EQ(archivo(), antes);
}

TEST_F(Configuracion, ArgumentNamesTheBranchKeys)
{
    // With the argument "4", both path sections are keyed Sucursal Nro4, and neither a Default key
    // nor an INTERNET section is written.
    ASSERT_EQ(arrancar(QStringLiteral("4")), q::Pasos::Fin::Completo);
    const QByteArray texto = archivo();
    EXPECT_TRUE(
        texto.startsWith("[CaminoBdSQL]\r\nSucursal Nro4=c:\\\r\n[Camino BD]\r\nSucursal Nro4=C:\\\r\n"));
    EXPECT_FALSE(texto.contains("Default"));
    EXPECT_FALSE(texto.contains("INTERNET"));
}

TEST_F(Configuracion, PresentValuesAreKeptConvertedAndNotRewritten)
{
    // The section and key names are written in other cases and still count as present. The values
    // carry blanks, decimals and a negative number.
    escribirArchivo("[camino bd]\r\nDefault=D:\\Datos\\\r\nnombreapp=App\r\n"
                    "[INTERNET]\r\nInterNetSN= s \r\nDirIP=srv1 srv2\r\n"
                    "[Impresoras]\r\nRecibos=   Epson LX  \r\nFacturas=     \r\n"
                    "[Bandejas]\r\nFacturas= 3 \r\nRecibos=2.5\r\nCheques=-7\r\n"
                    "[PtoVta]\r\nFacturas=12\r\nOtros=3.5\r\n");
    ASSERT_EQ(arrancar({}), q::Pasos::Fin::Completo);
    const auto& e = estado();
    // The data path is the Default path with NombreAPP appended: "D:\Datos\" plus "App".
    EXPECT_EQ(e.gCaminoDatos, QStringLiteral("D:\\Datos\\App"));
    EXPECT_EQ(e.gNombreAPP, QStringLiteral("App"));
    // gServidorSQL holds the value of DirIP from the INTERNET section here.
    EXPECT_EQ(e.gServidorSQL, QStringLiteral("srv1 srv2"));
    EXPECT_EQ(e.gImpRecibos, QStringLiteral("Epson LX"));
    EXPECT_EQ(e.gImpFacturas, QString());
    // " 3 " reads as 3. 2.5 becomes 2 and 3.5 becomes 4, each rounded half to even.
    EXPECT_EQ(e.gBandejaFacturas, QStringLiteral("3"));
    EXPECT_EQ(e.gBandejaRecibos, QStringLiteral("2")); // half to even
    EXPECT_EQ(e.gBandejaCheques, QStringLiteral("-7"));
    EXPECT_EQ(e.gPtoVtaFacturas, 12);
    EXPECT_EQ(e.gPtoVtaOtros, 4);
    const QByteArray texto = archivo();
    // Present values are not rewritten. A value made only of blanks is the exception: it is
    // rewritten empty.
    EXPECT_TRUE(texto.contains("Default=D:\\Datos\\\r\nnombreapp=App\r\n"));
    EXPECT_TRUE(
        texto.contains("Recibos=   Epson LX  \r\nFacturas=\r\nFacturasA=\r\n")); // blanks rewritten empty
    EXPECT_TRUE(texto.contains("InterNetSN= s \r\nDirIP=srv1 srv2\r\n"));
}

TEST_F(Configuracion, LongValuesComeBackCutTo127)
{
    escribirArchivo("[Impresoras]\r\nRecibos=" + QByteArray(200, 'p') +
                    "\r\n[Camino BD]\r\nNombreAPP=" + QByteArray(200, 'n') + "\r\n");
    ASSERT_EQ(arrancar({}), q::Pasos::Fin::Completo);
    // Values longer than 127 characters reach the state cut to 127.
    EXPECT_EQ(estado().gImpRecibos, QString(127, QLatin1Char('p')));
    EXPECT_EQ(estado().gNombreAPP, QString(127, QLatin1Char('n')));
}

TEST_F(Configuracion, AValueThatIsNotASixteenBitNumberStopsStartUp)
{
    struct Caso {
        QByteArray linea;
        int error;
    };
    // "uno" and "x1" are not numbers and raise type mismatch. 40000 is beyond the 16-bit range and
    // raises overflow.
    for (const Caso& c : {Caso{"[PtoVta]\r\nRecibos=uno\r\n", vb::errTypeMismatch},
                          Caso{"[PtoVta]\r\nOPagos=40000\r\n", vb::errOverflow},
                          Caso{"[Bandejas]\r\nCheques=x1\r\n", vb::errTypeMismatch}}) {
        escribirArchivo(c.linea);
        // Messages are cleared so that each case sees only its own.
        desk_.clear();
        EXPECT_EQ(arrancar({}), q::Pasos::Fin::Detenido) << c.linea.constData();
        ASSERT_EQ(desk_.messages().size(), 1u);
        EXPECT_EQ(desk_.messages().front().title, QStringLiteral("Error de Programa!!!"));
        // The single message has the fixed title, and its text opens with the fixed phrase
        // followed by the error's own text.
        EXPECT_TRUE(desk_.messages().front().text.startsWith(
            QStringLiteral("Un error inesperado ha ocurrido, ") + vb::errorText(c.error)));
        // In every case the failing key is read before Remitos, so a missing Remitos shows that
        // the steps stopped at the error.
        EXPECT_FALSE(archivo().contains("Remitos")) << "start-up stops before the later keys";
    }
}
