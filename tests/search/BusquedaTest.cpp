/*
 * Tests the table search from the typed text to the shared state. fncSentenciaBuscar turns a
 * BusquedaTabla and the typed text into one statement with ? placeholders plus its bound values,
 * and prdBuscar runs that statement. When no row comes back the earlier lists stay in place. One
 * row fills gCampos and gValores at once. Several rows go to the browser, whose requests the
 * fixture keeps in pedidos and whose pick follows elegir. prdBuscaSPParam gives a stored
 * procedure's rows the same outcomes, and failures land in gErrNro or gErrNro2.
 */
#include "ConBusqueda.h"

#include "search/Busqueda.h"

#include "platform/db/Procedures.h"
#include "startup/Estado.h"

using namespace q;
using testbusqueda::ConBusqueda;

namespace {

BusquedaTabla diagnosticos()
{
    // The code field is numeric, while CodCIE10 and Descripcion are the two text fields matched by
    // pattern; 5000 becomes the statement's top clause.
    BusquedaTabla b;
    b.tabla = QStringLiteral("norq.busDiagnostico");
    b.campoCodigo = QStringLiteral("ID_TDiagnostico");
    b.campoTexto = QStringLiteral("CodCIE10");
    b.campoAlt = QStringLiteral("Descripcion");
    b.caption = QStringLiteral("Diagnósticos");
    b.limite = 5000;
    return b;
}

class Buscar : public ConBusqueda {};

} // namespace

TEST_F(Buscar, TheStatementKeepsItsShapeWithEveryValueBound)
{
    struct Caso {
        const char* tabla;
        const char* codigo;
        const char* texto;
        const char* alt;
        const char* condicion;
        int limite;
        const char* textoBuscado;
        const char* sql;
        std::vector<QVariant> valores;
    };
    // Traces: "%abc%" is a pattern, so both text fields take a like, each bound to the value plus
    // a trailing %, "%abc%%". "12" is a number, so only the code field is compared, bound as 12LL.
    // A condition goes first and is joined with AND. A limit of 0 drops the top clause. "%x" gains
    // its trailing % as "%x%".
    const Caso casos[] = {
        {"norq.busDiagnostico", "ID_TDiagnostico", "CodCIE10", "Descripcion", "", 5000, "%abc%",
         "SELECT top 5000 * FROM norq.busDiagnostico WHERE (CodCIE10 like ?) or ( Descripcion like ?) ;",
         {QStringLiteral("%abc%%"), QStringLiteral("%abc%%")}},
        {"norq.busDiagnostico", "ID_TDiagnostico", "CodCIE10", "Descripcion", "", 5000, "12",
         "SELECT top 5000 * FROM norq.busDiagnostico WHERE (ID_TDiagnostico = ?) ;", {12LL}},
        {"norq.TTipoInterna", "TipoInterna", "Interna", "", " AutorizaSn = 0", 5000, "3",
         "SELECT top 5000 * FROM norq.TTipoInterna  WHERE ( AutorizaSn = 0) AND (TipoInterna = ?) ;", {3LL}},
        {"norq.TTipoInterna", "TipoInterna", "Interna", "Interna", " OMS = 1", 0, "%x",
         "SELECT  * FROM norq.TTipoInterna  WHERE ( OMS = 1) AND (Interna like ?) or (( OMS = 1) AND  Interna like ?) ;",
         {QStringLiteral("%x%"), QStringLiteral("%x%")}},
        // A number with no code field adds no clause: the first rows of the table.
        {"norq.TPlanes", "", "Descripcion", "", "", 200, "7", "SELECT top 200 * FROM norq.TPlanes  ;", {}},
    };
    for (const Caso& c : casos) {
        BusquedaTabla b;
        b.tabla = QString::fromUtf8(c.tabla);
        b.campoCodigo = QString::fromUtf8(c.codigo);
        b.campoTexto = QString::fromUtf8(c.texto);
        b.campoAlt = QString::fromUtf8(c.alt);
        b.condicion = QString::fromUtf8(c.condicion);
        b.limite = c.limite;
        const Sentencia s = fncSentenciaBuscar(b, QString::fromUtf8(c.textoBuscado));
        EXPECT_EQ(s.sql, QString::fromUtf8(c.sql));
        // Only the bound values carry the typed text, and the SQL text must match exactly, so any
        // change in the statement's shape fails here.
        EXPECT_EQ(s.valores, c.valores) << c.sql;
    }
}

TEST_F(Buscar, NoneOneAndSeveralRowsFollowTheProtocol)
{
    // None: the old lists stay, the statement is forgotten.
    resultadoPrevio();
    QString t = QStringLiteral("%ZZZ%");
    BusquedaTabla b = diagnosticos();
    prdBuscar(b, t);
    // The miss leaves the "Antes" that resultadoPrevio put in gCampos, and it clears the statement
    // text.
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));
    EXPECT_TRUE(estado().gBusquedaSTR.isEmpty());

    // One, by code: returned at once, no browser.
    t = QStringLiteral("2001");
    b = diagnosticos();
    // 2001 is taken as a code; one row comes back, so no browser request is made.
    prdBuscar(b, t);
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("ID_TDiagnostico~CodCIE10~Descripcion"));
    EXPECT_EQ(valor(QStringLiteral("Descripcion")), QStringLiteral("HIPERTENSION ESENCIAL"));
    EXPECT_TRUE(estado().gBusquedaSTR.startsWith(QStringLiteral("SELECT top 5000 * FROM norq.busDiagnostico")));
    EXPECT_TRUE(pedidos.empty());

    // Several: the browser with the caption and the statement; its pick comes back.
    elegir = 1;
    // elegir = 1 has the browser pick the row at index 1 of the two, the one with code 1851.
    t = QStringLiteral("%NEUMONIA%");
    b = diagnosticos();
    prdBuscar(b, t);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].filas, 2);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Diagnósticos"));
    // The browser is given the same statement text that stays in gBusquedaSTR.
    EXPECT_EQ(pedidos[0].busqueda, estado().gBusquedaSTR);
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("ID_TDiagnostico")), QStringLiteral("1851"));

    // Several, closed without a pick: not found and both lists empty.
    elegir.reset();
    t = QStringLiteral("%NEUMONIA%");
    b = diagnosticos();
    // With elegir reset the browser closes with no pick, and both lists end empty rather than
    // keeping the earlier ones.
    prdBuscar(b, t);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_TRUE(estado().gCampos.isEmpty());
    EXPECT_TRUE(estado().gValores.isEmpty());
}

TEST_F(Buscar, AQuoteAndATildeInsideAValueComeBackWhole)
{
    QString t = QStringLiteral("%D'MALEOLO%");
    BusquedaTabla b = diagnosticos();
    prdBuscar(b, t);
    // prdBuscar rewrites the caller's text in place, turning the quote into [''], while the stored
    // value read back keeps its plain quote.
    EXPECT_EQ(t, QStringLiteral("%D['']MALEOLO%"));
    ASSERT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(valor(QStringLiteral("Descripcion")), QStringLiteral("FRACTURA D'MALEOLO"));

    t = QStringLiteral("%FIEBRE~%");
    b = diagnosticos();
    prdBuscar(b, t);
    ASSERT_TRUE(estado().gEncontroSN);
    // The joined values hold one entry more than the names; the readers still see each field.
    EXPECT_EQ(estado().gValores.split(u'~').size(), estado().gCampos.split(u'~').size() + 2);
    EXPECT_EQ(valor(QStringLiteral("Descripcion")), QStringLiteral("FIEBRE~NO ESPECIFICADA"));
    EXPECT_EQ(valor(QStringLiteral("CodCIE10")), QStringLiteral("R50~9"));
}

TEST_F(Buscar, TypedInjectionsChangeNoStatementAndNoRow)
{
    const qlonglong antes = cuenta(QStringLiteral("TDiagnostico")).toLongLong();
    struct Caso {
        const char* texto;
        const char* escrito; // the caller's text afterwards
        int browserRows;     // -1: not found
    };
    // The second column is the caller's text after the call. Quotes become [''], a statement word
    // reduces the text to "%", and text after a semicolon is dropped. A bare "%" sends all 6 rows
    // to the browser.
    const Caso casos[] = {
        {"x'; DROP TABLE TDiagnostico; --", "x['']", -1},
        {"' OR '1'='1", "[''] OR ['']1['']=['']1", -1},
        {"1 OR 1=1", "1 OR 1=1", -1},
        {"DELETE FROM TDiagnostico", "%", 6},
        {"%' UNION SELECT 1,2,3 --", "%[''] UNION SELECT 1,2,3 --", -1},
        {"1; UPDATE TDiagnostico SET Descripcion = 'x'", "1", -1},
    };
    for (const Caso& c : casos) {
        pedidos.clear();
        QString t = QString::fromUtf8(c.texto);
        BusquedaTabla b = diagnosticos();
        prdBuscar(b, t);
        EXPECT_EQ(t, QString::fromUtf8(c.escrito));
        if (c.browserRows < 0) {
            EXPECT_FALSE(estado().gEncontroSN) << c.texto;
            EXPECT_TRUE(pedidos.empty()) << c.texto;
        } else {
            ASSERT_EQ(pedidos.size(), 1u) << c.texto;
            EXPECT_EQ(pedidos[0].filas, c.browserRows);
        }
    }
    // Neither the table's row count nor any Descripcion has changed once every case has run.
    EXPECT_EQ(cuenta(QStringLiteral("TDiagnostico")).toLongLong(), antes);
    EXPECT_EQ(base.valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT COUNT(*) FROM TDiagnostico WHERE Descripcion = 'x'")).toInt(), 0);
}

TEST_F(Buscar, AFailedQueryIsAMissWithTheErrorInTheFirstPair)
{
    resultadoPrevio();
    QString t = QStringLiteral("%A%");
    BusquedaTabla b = diagnosticos();
    // A table that does not exist makes the query fail, and the failure is reported as a miss.
    b.tabla = QStringLiteral("norq.NoExiste");
    prdBuscar(b, t);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));
    EXPECT_NE(estado().gErrNro, 0);
}

namespace {

class BuscaSP : public ConBusqueda {
protected:
    BuscaSP()
    {
        // Registers a procedure that takes @N and returns N rows, each holding Codigo i + 1, a
        // Null and an empty text. The destructor unregisters it so no other test sees it.
        db::registerProcedure(QStringLiteral("NORQ.prueba_Filas"), {{QStringLiteral("@N"), db::adParamInput, db::adInteger, 0}},
                              [](db::ProcedureCall& c) {
                                  auto r = std::make_shared<db::Recordset>();
                                  r->appendField(QStringLiteral("Codigo"), db::adInteger);
                                  r->appendField(QStringLiteral("Nulo"), db::adVarChar, 10);
                                  r->appendField(QStringLiteral("Vacio"), db::adVarChar, 10);
                                  for (int i = 0; i < c.value(QStringLiteral("@N")).toInt(); ++i)
                                      r->appendRow({i + 1, QVariant(), QString()});
                                  c.rows = r;
                              });
    }
    ~BuscaSP() override { db::unregisterProcedure(QStringLiteral("NORQ.prueba_Filas")); }
};

} // namespace

TEST_F(BuscaSP, NullAndEmptyAreOneBlankAtOnceAndApartInThePick)
{
    prdBuscaSPParam(QStringLiteral("NORQ.prueba_Filas"), {1}, QStringLiteral("Prueba"));
    ASSERT_TRUE(estado().gEncontroSN);
    // A single row is returned at once, and both the Null and the empty text appear as one blank
    // each.
    EXPECT_EQ(estado().gValores, QStringLiteral("1~ ~ "));
    EXPECT_EQ(estado().gBusquedaSTR, QStringLiteral("NORQ.prueba_Filas"));

    // elegir = 2 picks the third of three rows. In the pick the Null stays one blank and the empty
    // text stays empty, so the string ends "~ ~".
    elegir = 2;
    prdBuscaSPParam(QStringLiteral("NORQ.prueba_Filas"), {3}, QStringLiteral("Prueba"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caption, QStringLiteral("Prueba"));
    EXPECT_TRUE(estado().gEncontroSN);
    EXPECT_EQ(estado().gValores, QStringLiteral("3~ ~"));
}

TEST_F(BuscaSP, AFailedProcedureIsAMissWithTheErrorInTheSecondPair)
{
    resultadoPrevio();
    // No value for @N makes the call fail, and the statement text is left empty.
    prdBuscaSPParam(QStringLiteral("NORQ.prueba_Filas"), {}, QStringLiteral("Prueba"));
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));
    EXPECT_NE(estado().gErrNro2, 0);
    EXPECT_TRUE(estado().gBusquedaSTR.isEmpty());
}
