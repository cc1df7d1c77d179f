/*
 * Tests the named searches for insurers, physicians, practices and orders on the shared search
 * fixture. Each ends in a miss, one row returned at once, or the browser with several rows.
 * BusquedasOS20 and BusquedasOS23 hand a catalog name to the fixture, so the practice and order
 * searches run against bdOS20 or bdOS23. The order tests insert lines into Consumo and compare the
 * grouped result with a kept statement row by row. They also read SQLite's query plan through
 * plan().
 */
#include "ConBusqueda.h"

#include "platform/db/SqlRewrite.h"
#include "platform/db/StatementObserver.h"
#include "platform/vb/Error.h"
#include "refdb/Partes.h"
#include "refdb/RefDb.h"
#include "search/Busquedas.h"

#include "startup/Datos.h"
#include "startup/Estado.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace q;
using testbusqueda::ConBusqueda;

namespace {

class Busquedas : public ConBusqueda {};

class BusquedasOS20 : public ConBusqueda {
protected:
    BusquedasOS20() : ConBusqueda(QStringLiteral("bdOS20")) {}
};

class BusquedasOS23 : public ConBusqueda {
protected:
    BusquedasOS23() : ConBusqueda(QStringLiteral("bdOS23")) {}
};

} // namespace

TEST_F(Busquedas, TheInsurerListIsFilteredAndStaysSo)
{
    // The list lives in the main catalog.
    estado().gConexion = base.conexion();
    estado().gRstObrasSociales =
        fncAbreRst(QStringLiteral("SELECT Codigo, Descripcion, NroInterno FROM NORQ.TOSConec ORDER BY Codigo"));
    ASSERT_TRUE(estado().gRstObrasSociales);
    // prdBuscaOS filters this very recordset, so lista is checked after each call.
    const db::RecordsetPtr lista = estado().gRstObrasSociales;

    resultadoPrevio();
    QString vacio = QStringLiteral("  ");
    // Blank text counts as found, yet leaves the earlier lists as they were.
    prdBuscaOS(vacio, lista);
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));

    QString t = QStringLiteral("20");
    // "20" filters the list in place down to insurer 20, one row, which is returned without the
    // browser.
    prdBuscaOS(t, lista);
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Codigo")), QStringLiteral("20"));
    EXPECT_EQ(lista->recordCount(), 1);
    EXPECT_TRUE(pedidos.empty());

    // Every demo insurer's name: several, the browser gets the list itself; a quote stays inside.
    elegir = 0;
    t = QStringLiteral("%");
    prdBuscaOS(t, lista);
    ASSERT_EQ(pedidos.size(), 1u);
    // The browser is handed the list recordset itself, with no caption.
    EXPECT_EQ(pedidos[0].rst, lista);
    EXPECT_TRUE(pedidos[0].caption.isEmpty());
    // The whole text is matched as one value, so the list ends with no rows and nothing found.
    t = QStringLiteral("x' or Codigo > '0");
    prdBuscaOS(t, lista);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(lista->recordCount(), 0);
}

TEST_F(Busquedas, PhysiciansAreTheActiveOnesByNumberOrPattern)
{
    elegir = 0;
    QString t = QStringLiteral("%GARCIA%");
    // Only active physicians are offered, and the pattern matches two of them.
    prdBuscaMedico(t, QStringLiteral("Médico"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 2); // GARCIA CARLOS has left
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Médico"));
    // The physician browser request carries no statement text.
    EXPECT_TRUE(pedidos[0].busqueda.isEmpty());
    EXPECT_EQ(estado().gCampos, QStringLiteral("Matricula~Apellidos"));

    t = QStringLiteral("1004");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Apellidos")), QStringLiteral("LOPEZ DANIEL"));
    t = QStringLiteral("1003");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_FALSE(estado().gEncontroSN);
    // Twenty digits fit no registration: refused with the runtime's overflow, nothing found.
    t = QStringLiteral("12345678901234567890");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gErrNro2, vb::errOverflow);
    EXPECT_EQ(pedidos.size(), 1u);

    // A guard-tripped text offers every active physician; a quote is matched as one.
    t = QStringLiteral("%x DROP TABLE MMedicos%");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    // Text that trips the guard is replaced by "%" in the caller's variable, and the browser gets
    // all six active physicians; MMedicos still has its seven rows afterwards.
    EXPECT_EQ(t, QStringLiteral("%"));
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].filas, 6);
    t = QStringLiteral("%O'BRIEN%");
    prdBuscaMedico(t, QStringLiteral("Médico"));
    EXPECT_EQ(valor(QStringLiteral("Matricula")), QStringLiteral("1005"));
    EXPECT_EQ(cuenta(QStringLiteral("MMedicos")).toInt(), 7);
}

TEST_F(Busquedas, PracticesOfTheNomenclatorAndOfTheOwnList)
{
    QString t = QStringLiteral("%CONSULTA%");
    elegir = 1;
    // Arguments are the text, 0, insurer 40, 10 and no type letter. The browser caption is the
    // nomenclator table, and elegir = 1 picks the row with CodNum 420102.
    prdBuscaPractica(t, 0, 40, 10, QString());
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Norq.TNomenc"));
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("420102"));
    EXPECT_EQ(valor(QStringLiteral("LimiteEdad")), QStringLiteral("999"));

    t = QStringLiteral("340201");
    // A six-digit number is matched as a code: one row comes back with its dotted Cod_Practi
    // "34.02.01" and the eight fields listed.
    prdBuscaPractica(t, 0, 40, 10, QString());
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Cod_Practi")), QStringLiteral("34.02.01"));
    EXPECT_EQ(estado().gCampos, QStringLiteral("Cod_Practi~Descripcion~CodNum~TNomenc_ID~Grupo_Coseguro~CodSegmento~"
                                               "LimiteEdad~CodSegAutOL"));
    t = QStringLiteral("%D'ORIGEN%");
    // The quote inside the pattern is matched as one character.
    prdBuscaPractica(t, 0, 40, 10, QString());
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("250101"));
}

TEST_F(BusquedasOS20, Insurer20SearchesByPracticeTypeAndItsOwnList)
{
    QString t = QStringLiteral("%CONSULTA%");
    // For insurer 20 the caller's text is replaced by "%", and one row, 430101, comes back.
    prdBuscaPractica(t, 0, 20, 10, QString());
    EXPECT_EQ(t, QStringLiteral("%"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("430101"));

    t = QStringLiteral("%");
    // With the type letter "S" the one row found is 900101.
    prdBuscaPractica(t, 0, 20, 10, QStringLiteral("S"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("CodNum")), QStringLiteral("900101"));

    elegir.reset();
    t = QStringLiteral("%");
    // -1 with "T" reads the institution's own list of three rows; changing the fourth argument
    // from 10 to 99 leaves nothing found.
    prdBuscaPractica(t, -1, 20, 10, QStringLiteral("T"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 3); // the institution's list
    t = QStringLiteral("%");
    prdBuscaPractica(t, -1, 20, 99, QStringLiteral("T"));
    EXPECT_FALSE(estado().gEncontroSN);
}

TEST_F(BusquedasOS23, Insurers23And33ReadTheirPracticeViewWithTheirOwnCode)
{
    QString t = QStringLiteral("660211");
    prdBuscaPractica(t, 0, 23, 10, QString());
    ASSERT_TRUE(estado().gEncontroSN);
    // For insurer 23 the practice view adds its own code as the last field, CodPracOb.
    EXPECT_EQ(valor(QStringLiteral("CodPracOb")), QStringLiteral("OB660211"));
    EXPECT_TRUE(estado().gCampos.endsWith(QStringLiteral("~CodPracOb")));
}

TEST_F(BusquedasOS20, OrdersOfTheInstitutionByNumberOrNameAndState)
{
    estado().OperadorSesion.gIdInstitucion = 10;
    // Four lines: order 90001 twice, 90002 in state 17, and 90003 belonging to institution 11,
    // while the session's institution is 10.
    base.ejecutar(QStringLiteral("bdOS20"),
                  QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, "
                                 "Nro_Documento, Cod_Plan, MInstituciones_ID, Fecha_Autoriza) VALUES "
                                 "(90001, 1, 0, 0, 1, 15222333, 3, 10, '2024-05-10 10:00:00'), "
                                 "(90001, 1, 0, 0, 1, 15222333, 3, 10, '2024-05-10 10:00:00'), "
                                 "(90002, 1, 17, 0, 1, 15222333, 3, 10, '2024-05-11 10:00:00'), "
                                 "(90003, 1, 0, 0, 1, 15222333, 3, 11, '2024-05-12 10:00:00')"));
    QString t = QStringLiteral("90001");
    prdBuscaOrden(t, 20);
    // The two lines of 90001 come back as one grouped row, so the order is found at once.
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Nombre_RSocial")), QStringLiteral("ZAPATA ROQUE"));
    // The readers compare names without regard to case.
    EXPECT_EQ(estado().gCampos.toUpper().toStdString(), "NRO_ORDEN~FECHA_AUTORIZA~NOMBRE_RSOCIAL~TIPO_DOCUMENTO~"
                                                        "NRO_DOCUMENTO~ESTADO~COD_PLAN~DESPLAN~CLASE~CONSUMO_ID");
    // Insurer 20 with WSBonosIAPOS 1 leaves out state 17; another institution's order never shows.
    t = QStringLiteral("ZAPATA");
    // By name, insurer 20 leaves out 90002 in state 17, and 90003 belongs to another institution,
    // leaving only 90001. Insurer 40 keeps 90002, so the browser gets two rows.
    prdBuscaOrden(t, 20);
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Nro_Orden")), QStringLiteral("90001"));
    elegir = 0;
    t = QStringLiteral("ZAPATA");
    prdBuscaOrden(t, 40);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 2);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Norq.Consumo"));
}

namespace {

// The order look-up as it grouped the lines with their person and plan, kept to compare with.
const QString kOrdenesAgrupadas = QStringLiteral(
    "select norq.Consumo.Nro_Orden, norq.Consumo.Fecha_Autoriza, norq.MPersonas.Nombre_RSocial,"
    " norq.Consumo.Tipo_Documento as Tipo_Documento, norq.Consumo.Nro_Documento as Nro_Documento, "
    "norq.Consumo.estado,  norq.Consumo.Cod_Plan, norq.TPlanes.Descripcion as DesPlan, norq.consumo.clase, "
    "max(norq.Consumo.Consumo_ID) as Consumo_ID  From norq.Consumo "
    " left join norq.MPersonas on norq.Consumo.Tipo_Documento = norq.MPersonas.Tipo_Documento "
    " and norq.Consumo.Nro_Documento = norq.MPersonas.Nro_Documento "
    " left join norq.TPlanes on norq.Consumo.Cod_Plan = norq.TPlanes.ID_TPlanes "
    " where norq.Consumo.estado  in(0,7,8,18)  and  norq.MPersonas.Nombre_RSocial like ?  AND  "
    "MInstituciones_ID = ? "
    " group by   norq.Consumo.Nro_Orden, norq.Consumo.Fecha_Autoriza, norq.MPersonas.Nombre_RSocial, "
    "norq.Consumo.Tipo_Documento, norq.Consumo.Nro_Documento, norq.Consumo.estado, norq.Consumo.Cod_Plan, "
    "norq.consumo.clase, norq.TPlanes.Descripcion");

// Opens its own in-memory SQLite connection and attaches the catalog file as schema norq. It asks
// EXPLAIN QUERY PLAN for the statement as rewriteForEmbedded leaves it, binding the values in
// order. Each plan row's detail text, column 3, becomes one line.
QString plan(const QString& archivo, const QString& sql, const db::Params& valores)
{
    QString lineas;
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        base.setDatabaseName(QStringLiteral(":memory:"));
        EXPECT_TRUE(base.open());
        QSqlQuery q(base);
        EXPECT_TRUE(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS norq").arg(archivo)));
        EXPECT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + db::rewriteForEmbedded(sql, valores)));
        for (const QVariant& v : valores)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        while (q.next())
            lineas += q.value(3).toString() + u'\n';
    }
    // The inner braces destroy the connection and query objects before removeDatabase, which Qt
    // needs so the "plan" connection is not still in use when removed.
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
    return lineas;
}

} // namespace

TEST_F(BusquedasOS20, EveryOrderComesAsTheLinesGroupedWithTheirPersonDidAndStreamsFromAnIndex)
{
    // Fills bdOS20 with generated data, enough for the demo institution to pass the over-500 check
    // below.
    refdb::generar(base.carpeta(), QStringLiteral("bdOS20"), 4000);
    estado().OperadorSesion.gIdInstitucion = refdb::kInstitucionDemo;
    QString sql;
    // The observer keeps the statement text naming Consumo_ID, the order statement, for its plan
    // below. The observer is cleared right after the search.
    db::setStatementObserver([&](const QString&, const QString& texto) {
        if (texto.contains(QStringLiteral("Consumo_ID")))
            sql = texto;
    });
    elegir.reset();
    QString t = QStringLiteral("%");
    prdBuscaOrden(t, 20);
    db::setStatementObserver({});
    ASSERT_EQ(pedidos.size(), 1u);
    const db::RecordsetPtr nuevo = pedidos[0].rst;
    // The kept statement binds "%%%" for the name and the demo institution, its two placeholders
    // in that order.
    const db::RecordsetPtr antes =
        fncAbreRst(kOrdenesAgrupadas, {QStringLiteral("%%%"), refdb::kInstitucionDemo});
    ASSERT_TRUE(antes) << estado().gErrTexto.toStdString();
    ASSERT_GT(antes->recordCount(), 500);
    ASSERT_EQ(nuevo->recordCount(), antes->recordCount());
    ASSERT_EQ(nuevo->fieldCount(), antes->fieldCount());
    // Names compare without regard to case and types exactly, then every value is compared row by
    // row in the same order.
    for (int c = 0; c < antes->fieldCount(); ++c) {
        EXPECT_EQ(nuevo->field(c).name.toLower(), antes->field(c).name.toLower());
        EXPECT_EQ(nuevo->field(c).type, antes->field(c).type) << antes->field(c).name.toStdString();
    }
    nuevo->moveFirst();
    antes->moveFirst();
    for (int fila = 0; !antes->eof(); ++fila, antes->moveNext(), nuevo->moveNext())
        for (int c = 0; c < antes->fieldCount(); ++c)
            ASSERT_EQ(nuevo->value(c), antes->value(c))
                << "row " << fila << ", " << antes->field(c).name.toStdString();

    // The groups come from an index in their order: nothing waits for the last line to be sorted.
    const QString pasos = plan(refdb::archivoCatalogo(base.carpeta(), QStringLiteral("bdOS20")), sql,
                               {refdb::kInstitucionDemo, QStringLiteral("%%%")});
    // The captured statement takes the institution before the pattern, so the values go in that
    // order. SQLite reports "TEMP B-TREE" when it must sort rows for a GROUP BY or ORDER BY, so
    // its absence means the groups are read in index order.
    EXPECT_FALSE(pasos.contains(QStringLiteral("TEMP B-TREE"))) << pasos.toStdString();
}

TEST_F(BusquedasOS20, OrdersOfTheInsurersWithAPlanFilterAreFound)
{
    estado().OperadorSesion.gIdInstitucion = 10;
    // Three lines of institution 10, with plans 5, 400 and 60.
    base.ejecutar(
        QStringLiteral("bdOS20"),
        QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, Clase, Tipo_Documento, "
                       "Nro_Documento, Cod_Plan, MInstituciones_ID, Fecha_Autoriza) VALUES "
                       "(90011, 1, 0, 0, 1, 15222333, 5, 10, '2024-05-10 10:00:00'), "
                       "(90012, 1, 0, 0, 1, 15222333, 400, 10, '2024-05-10 10:00:00'), "
                       "(90013, 1, 0, 0, 1, 15222333, 60, 10, '2024-05-10 10:00:00')"));
    // The plan filter names the line's plan, not the plan table's code of the same name.
    for (const auto& [obraSocial, orden] : {std::pair{13, 90011}, {23, 90012}, {3, 90013}}) {
        // Insurer 13 finds 90011, insurer 23 finds 90012 and insurer 3 finds 90013. Each then
        // misses the other order: 90012 for insurer 13 and 90011 for the rest.
        QString t = QString::number(orden);
        prdBuscaOrden(t, obraSocial);
        EXPECT_TRUE(estado().gEncontroSN) << obraSocial << ": " << estado().gErrTexto.toStdString();
        t = QString::number(orden == 90011 ? 90012 : 90011);
        prdBuscaOrden(t, obraSocial);
        EXPECT_FALSE(estado().gEncontroSN) << obraSocial;
    }
}
