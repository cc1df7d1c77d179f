/*
 * Checks the secrets file: refdb::escribirSecretos writes it into a temporary home and
 * q::leerSecretos reads it back. The tests cover owner-only permissions, the values read, keeping
 * an installation's own values through a new set-up, and an empty read when the file is missing.
 */
#include "refdb/Secretos.h"
#include "platform/ini/PrivateProfile.h"
#include "startup/Cifrado.h"
#include "startup/Secretos.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns only the permission bits of the file, or 0 when stat fails, so a missing file never
// matches 0600.
unsigned modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 0777u) : 0u;
}

} // namespace

TEST(Secretos, TheSetUpWritesThemOwnerOnlyAndTheProgramReadsThem)
{
    testsupport::TempHome home;
    refdb::escribirSecretos(home.path());
    const QString ruta = ini::settingsPath(q::kArchivoSecretos);
    EXPECT_EQ(modo(ruta), 0600u);

    const q::Secretos s = q::leerSecretos();
    EXPECT_EQ(s.usuarioBD, QStringLiteral("uidpresta"));
    // Applying fncEncriptar to a stored field gives a readable value. Here that is a 10-character
    // key unlike its stored form, and the server text "file:datos".
    EXPECT_EQ(q::fncEncriptar(s.claveBDCifrada).size(), 10);
    EXPECT_NE(q::fncEncriptar(s.claveBDCifrada), s.claveBDCifrada);
    EXPECT_EQ(q::fncEncriptar(s.servidoresCifrados), QStringLiteral("file:datos"));
    EXPECT_TRUE(s.servidoresRespaldo.startsWith(QStringLiteral("file:datos; ")));
    // The backup servers are four entries separated by ";", with "file:datos" first.
    EXPECT_EQ(s.servidoresRespaldo.split(QStringLiteral(";")).size(), 4);
    EXPECT_EQ(q::fncEncriptar(s.claveApiCifrada).size(), 10);
    EXPECT_FALSE(s.hostFabricante.isEmpty());
    EXPECT_FALSE(s.direccionFabricante.isEmpty());
    EXPECT_FALSE(s.hostSOAP.isEmpty());
}

TEST(Secretos, TheSetUpKeepsAnInstallationsValuesAndTightensThePermissions)
{
    testsupport::TempHome home;
    const QString ruta = ini::settingsPath(q::kArchivoSecretos);
    ASSERT_TRUE(
        ini::writeString(ruta, q::secreto::kWeb, q::secreto::kHostSOAP, QStringLiteral("osseg.example")));
    // The file is made readable by group and others first, so the set-up has to tighten it back to
    // 0600.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    refdb::escribirSecretos(home.path());
    EXPECT_EQ(modo(ruta), 0600u);
    EXPECT_EQ(q::leerSecretos().hostSOAP, QStringLiteral("osseg.example"));
    EXPECT_EQ(q::leerSecretos().usuarioBD, QStringLiteral("uidpresta"));
    // Rewriting the file keeps it owner-only.
    ASSERT_TRUE(ini::writeString(ruta, q::secreto::kWeb, q::secreto::kHostSOAP, QStringLiteral("otro")));
    EXPECT_EQ(modo(ruta), 0600u);
}

TEST(Secretos, AMissingFileReadsEmpty)
{
    testsupport::TempHome home;
    const q::Secretos s = q::leerSecretos();
    // With no file, the fields read empty rather than failing.
    EXPECT_TRUE(s.usuarioBD.isEmpty() && s.claveBDCifrada.isEmpty() && s.hostFabricante.isEmpty());
}
