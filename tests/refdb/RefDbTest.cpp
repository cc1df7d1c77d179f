#include "refdb/RefDb.h"
#include "refdb/Archivo.h"
#include "startup/Cifrado.h"
#include "support/BaseDemo.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

using testsupport::ConBaseDemo;

namespace {

QString texto(const QVariant& v)
{
    return v.toString();
}

} // namespace

TEST_F(ConBaseDemo, EachInsurerConnectionDeciphersToItsCatalog)
{
    refdb::Archivo principal(base.archivo(QStringLiteral("bdSalud")), refdb::Archivo::Modo::Existente);
    QSqlQuery q =
        principal.preparar(QStringLiteral("SELECT Codigo, Coneccion FROM TOSConec ORDER BY Codigo"));
    principal.ejecutar(q);
    std::map<int, QString> conexiones;
    while (q.next())
        conexiones[q.value(0).toInt()] = q.value(1).toString();

    ASSERT_EQ(conexiones.size(), refdb::obrasSocialesDemo().size());
    for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo()) {
        SCOPED_TRACE(os.codigo);
        const QString guardada = conexiones.at(os.codigo);
        const QString plana = q::fncEncriptar(guardada);
        EXPECT_NE(guardada, plana) << "stored in the clear";
        EXPECT_EQ(plana, base.conexion(os.catalogo));
        EXPECT_EQ(QFileInfo::exists(base.archivo(os.catalogo)), os.conBase);
    }
    for (int codigo : {0, 3, 6, 13, 20, 23, 33})
        EXPECT_TRUE(conexiones.count(codigo)) << codigo;
}

TEST_F(ConBaseDemo, OperatorsCoverEveryLoginCase)
{
    // Barred from 20 in the main catalog; the one without password; -9999 in insurer 3's database only.
    EXPECT_EQ(base.valor(QStringLiteral("bdSalud"),
                         QStringLiteral("SELECT COUNT(*) FROM TOpObSocNO t JOIN AutOperadores a "
                                        "ON a.operadores_ID = t.operadores_ID WHERE a.NroIngreso = 1002 "
                                        "AND t.CodObSoc = 20"))
                  .toInt(),
              1);
    EXPECT_TRUE(base.valor(QStringLiteral("bdSalud"),
                           QStringLiteral("SELECT claveope FROM AutOperadores WHERE NroIngreso = 1003"))
                    .isNull());
    EXPECT_EQ(base.valor(QStringLiteral("bdOS3"),
                         QStringLiteral("SELECT operadores_ID FROM AutOperadores WHERE NroIngreso = 1004"))
                  .toInt(),
              -9999);
    EXPECT_EQ(base.valor(QStringLiteral("bdOS20"),
                         QStringLiteral("SELECT operadores_ID FROM AutOperadores WHERE NroIngreso = 1004"))
                  .toInt(),
              104);
    EXPECT_EQ(texto(base.valor(QStringLiteral("bdOS20"),
                               QStringLiteral("SELECT CUIT FROM qryOL_Prestador WHERE NroIngreso = 1001"))),
              QStringLiteral("30712345679"));
}

TEST_F(ConBaseDemo, ServerClockIsPinnedInEveryCatalogAndFollowsTheMachineOtherwise)
{
    for (const QString& catalogo :
         {QStringLiteral("bdSalud"), QStringLiteral("bdOS20"), QStringLiteral("bdOS40")})
        EXPECT_EQ(texto(base.valor(catalogo, QStringLiteral("SELECT FechaServidor FROM FechaServidor"))),
                  QStringLiteral("2024-05-15 10:30:00"))
            << catalogo.toStdString();

    base.fijarFechaServidor({});
    const QDateTime leida = QDateTime::fromString(
        texto(base.valor(QStringLiteral("bdOS3"), QStringLiteral("SELECT FechaServidor FROM FechaServidor"))),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(leida.isValid());
    EXPECT_LE(std::abs(leida.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(ConBaseDemo, GeneratorAddsWholeOrdersNumberedFromTheBranchCounter)
{
    const QString os = QStringLiteral("bdOS40");
    const int antes = base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo")).toInt();
    const int contador =
        base.valor(os, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")).toInt();

    EXPECT_EQ(refdb::generar(base.carpeta(), os, 1000, 7), 1000);

    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo")).toInt(), antes + 1000);
    // Every new order: numbers from the counter on, one state per order, 1 to 7 lines, the counter past it.
    const QString nuevas = QStringLiteral(" FROM Consumo WHERE Nro_Orden >= %1").arg(contador);
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM (SELECT Nro_Orden%1 GROUP BY Nro_Orden "
                                            "HAVING COUNT(DISTINCT estado) > 1 OR COUNT(*) > 7)")
                                 .arg(nuevas))
                  .toInt(),
              0);
    EXPECT_EQ(base.valor(os, QStringLiteral("SELECT MIN(Nro_Orden)") + nuevas).toInt(), contador);
    EXPECT_EQ(
        base.valor(os, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = 1")).toInt(),
        base.valor(os, QStringLiteral("SELECT MAX(Nro_Orden) FROM Consumo")).toInt() + 1);
    // Every line belongs to a known beneficiary.
    EXPECT_EQ(
        base.valor(os, QStringLiteral("SELECT COUNT(*) FROM Consumo c LEFT JOIN MBeneficiarios b "
                                      "ON b.Tipo_Documento = c.Tipo_Documento AND "
                                      "b.Nro_Documento = c.Nro_Documento WHERE b.MBeneficiarios_ID IS NULL"))
            .toInt(),
        0);
    EXPECT_GE(base.valor(os, QStringLiteral("SELECT COUNT(*) FROM MBeneficiarios")).toInt(), 250);
}
