// The voucher records of an order, a practice's vouchers and norm, the coverage-state codes, and the
// validation call against a fake voucher service.
#include "ConBonos.h"

#include "orders/Bonos.h"
#include "orders/ValidaBonos.h"
#include "support/RespuestasSinDatos.h"
#include "ui/ListView.h"

#include <QTreeWidgetItem>

using namespace q;
using testbonos::ConBonos;

namespace {

// The entered-vouchers list as the validation window lays it out.
struct ListaBonos {
    ListView lista;
    // Each column is bound to a "table;.field" pair, and registering the list as gLtwActual is how
    // prdGrabaBonos finds the lines to store.
    ListaBonos()
    {
        lista.addColumn(QStringLiteral("Tipo"), QStringLiteral("TTipoBono;.Tipo"));
        lista.addColumn(QStringLiteral("NroBono"), QStringLiteral("RBonos;.NroBono"));
        lista.addColumn(QStringLiteral("Descripcion"), QStringLiteral("TTipoBono;.Descripcion"));
        lista.addColumn(QStringLiteral("cantidadAConsumir"), QStringLiteral("RBonos;.cantidadAConsumir"));
        lista.addColumn(QStringLiteral("Nro_Orden"), QStringLiteral("RBonos;.Nro_Orden"));
        lista.addColumn(QStringLiteral("Cod_Operador"), QStringLiteral("RBonos;.Cod_Operador"));
        lista.addColumn(QStringLiteral("idTipoCoseguro"), QStringLiteral("RBonos;.idTipoCoseguro"));
        estado().gLtwActual = &lista;
    }
    void linea(const QString& tipo, const QString& bono, const QString& cantidad, int orden)
    {
        // The type fills both the first and the last column (idTipoCoseguro), and every line
        // carries operator 101.
        lista.addItem({tipo, bono, QStringLiteral("TITULO"), cantidad, QString::number(orden), QStringLiteral("101"),
                       tipo});
    }
};

} // namespace

using GrabaBonos = ConBonos;

// Order 7001 starts with two vouchers stored by operator 1 and order 7002 with one. After the
// store, 7001 holds exactly the three listed lines, with operator 101, in list order. 7002 is
// untouched.
TEST_F(GrabaBonos, TheListReplacesEveryEarlierVoucherOfTheOrderAndNoOther)
{
    bonoGuardado(7001, "101", "VIEJO1", 1);
    bonoGuardado(7001, "201", "VIEJO2", 1);
    bonoGuardado(7002, "101", "OTRA", 1);
    ListaBonos l;
    l.linea(QStringLiteral("101"), QStringLiteral("A123456"), QStringLiteral("2"), 7001);
    l.linea(QStringLiteral("201"), QStringLiteral(""), QStringLiteral(""), 7001);
    l.linea(QStringLiteral("102"), QStringLiteral("C1"), QStringLiteral("1"), 7001);

    prdGrabaBonos(7001, true);

    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    // An empty quantity stores 0, an empty voucher one blank.
    EXPECT_EQ(bonos(7001), (QStringList{"101/A123456/2/101", "201/ /0/101", "102/C1/1/101"}));
    EXPECT_EQ(bonos(7002), QStringList{"101/OTRA/1/1"});
    // The transaction connection is released once the store ends.
    EXPECT_EQ(estado().gCnnTrans, nullptr);
}

TEST_F(GrabaBonos, NoWriteOrAnEmptyListLeavesTheOrderWithoutVouchers)
{
    // With grabar false, a line is listed but nothing is written. With grabar true, the list is
    // empty. Either way the earlier voucher of 7001 is gone afterwards.
    for (const bool grabar : {false, true}) {
        bonoGuardado(7001, "101", "VIEJO", 1);
        ListaBonos l;
        if (!grabar)
            l.linea(QStringLiteral("101"), QStringLiteral("X"), QStringLiteral("1"), 7001);
        prdGrabaBonos(7001, grabar);
        EXPECT_EQ(estado().gErrNro2, 0);
        EXPECT_TRUE(bonos(7001).isEmpty()) << grabar;
    }
}

TEST_F(GrabaBonos, AFailureOnTheSecondLineLeavesTheEarlierVouchersUntouched)
{
    bonoGuardado(7001, "101", "VIEJO", 1);
    ListaBonos l;
    l.linea(QStringLiteral("101"), QStringLiteral("A1"), QStringLiteral("1"), 7001);
    // 99999 does not fit the quantity column, so the second insert fails after the first has run.
    l.linea(QStringLiteral("101"), QStringLiteral("A2"), QStringLiteral("99999"), 7001); // beyond smallint
    l.linea(QStringLiteral("101"), QStringLiteral("A3"), QStringLiteral("1"), 7001);

    prdGrabaBonos(7001, true);

    EXPECT_NE(estado().gErrNro2, 0);
    EXPECT_TRUE(estado().gErrTexto2.contains(QLatin1String("cantidadAConsumir"))) << estado().gErrTexto2.toStdString();
    // The old voucher survives and A1 is not kept, so the delete and the inserts are undone
    // together.
    EXPECT_EQ(bonos(7001), QStringList{"101/VIEJO/1/1"});
    EXPECT_EQ(estado().gCnnTrans, nullptr);
}

TEST_F(GrabaBonos, NoDatabaseIsToldAsNoConnection)
{
    // A connection to a database that does not exist makes the store fail with -1 and the fixed
    // text.
    estado().gConexion = base.conexion(QStringLiteral("bdNoExiste"));
    ListaBonos l;
    prdGrabaBonos(7001, true);
    EXPECT_EQ(estado().gErrNro2, -1);
    EXPECT_EQ(estado().gErrTexto2, QStringLiteral("No pudo Abrir conexion"));
}

using BuscaBonos = ConBonos;

TEST_F(BuscaBonos, APracticeGivesItsCountAndNormANullCountZeroAndNoRowKeepsThePrevious)
{
    // A practice with a voucher count gives that count (20000 here) and its norm. A practice whose
    // count is null gives 0 and a single-blank norm. An unknown code returns false and leaves the
    // count it found (30000).
    ASSERT_TRUE(fncBuscaBonos(QStringLiteral("42.01.02")));
    EXPECT_EQ(estado().gImpBonos, 20000);
    EXPECT_EQ(estado().gNorma, QStringLiteral("DOS BONOS DE CONSULTA ESPECIALISTA POR VISITA"));

    ASSERT_TRUE(fncBuscaBonos(QStringLiteral("34.02.01")));
    EXPECT_EQ(estado().gImpBonos, 0);
    EXPECT_EQ(estado().gNorma, QStringLiteral(" "));

    estado().gImpBonos = 30000;
    EXPECT_FALSE(fncBuscaBonos(QStringLiteral("99.99.99")));
    EXPECT_EQ(estado().gImpBonos, 30000);
    EXPECT_EQ(estado().gNorma, QStringLiteral(" "));
}

using RtaIapos = ConBonos;

// The text is split at '[' into "code:message" pieces. Only codes 3, 7 and 8 add their message
// plus two blanks; 5 adds nothing. Code 3 sets reason 31 and 7 sets 37, while 8 sets no code, so
// the last one set stays. Blanks around a code, as in " 7 ", are still read. A piece without ':'
// is skipped.
TEST_F(RtaIapos, OnlyBlockingStatesGiveTheirMessagesAndTheLastOnesReasonCode)
{
    struct Caso {
        const char* texto;
        const char* mensajes;
        int codigo;
    };
    const Caso casos[] = {
        {"[3:SUSPENDIDO[5:AL DIA", "SUSPENDIDO  ", 31},
        {"PREVIO[ 7 :DEUDA: 2 MESES", "DEUDA: 2 MESES  ", 37},
        {"[3:A[7:B", "A  B  ", 37},
        {"[7:B[8:SIN REGISTRO", "B  SIN REGISTRO  ", 37}, // 8 has no local code: the last one found stays
        {"[8:SIN REGISTRO", "SIN REGISTRO  ", 0},
        {"[3 SIN DOS PUNTOS", "", 0},
        {"", "", 0},
    };
    for (const Caso& c : casos) {
        // Preset to 99 so the cases show the reason code starts from 0 on every call.
        estado().gCodBajaOrden = 99; // a previous beneficiary's code never carries over
        EXPECT_EQ(fncRtaIapos(QString::fromUtf8(c.texto)), QString::fromUtf8(c.mensajes)) << c.texto;
        EXPECT_EQ(estado().gCodBajaOrden, c.codigo) << c.texto;
    }
    fncRtaIapos(QStringLiteral("A[3:X[5:Y"));
    // gRtaIapos keeps the raw pieces split at '['. Here the leading "A" is one piece even though
    // it has no code.
    EXPECT_EQ(estado().gRtaIapos, (QStringList{"A", "3:X", "5:Y"}));
}

// The value after each key's colon is taken with its quotes removed and any blank kept, so ':
// "OK"' reads " OK". A missing mensaje key leaves the message empty, and text without the key
// reads as empty values. A key whose value is not followed by its separator makes the call return
// false, as does a mensaje with no closing brace.
TEST(LeeJsonValidacion, ReadsBothValuesOrRefusesAKeyWithoutItsSeparator)
{
    struct Caso {
        const char* respuesta;
        bool legible;
        const char* resultado;
        const char* mensaje;
    };
    const Caso casos[] = {
        {R"({"tipodevalidacion":"OK","mensaje":"Bonos validados"})", true, "OK", "Bonos validados"},
        {R"({"tipodevalidacion": "OK","mensaje": "x"})", true, " OK", " x"},
        {R"({"tipodevalidacion":"OK","otro":1})", true, "OK", ""},
        {R"(<html>Service Unavailable</html>)", true, "", ""},
        {"", true, "", ""},
        {R"({"tipodevalidacion":"OK"})", false, "", ""},
        {R"({"tipodevalidacion":,"mensaje":"x"})", false, "", ""},
        {R"({"tipodevalidacion":"OK","mensaje":"sin cierre")", false, "OK", ""},
    };
    for (const Caso& c : casos) {
        QString resultado, mensaje;
        EXPECT_EQ(fncLeeJsonValidacion(QString::fromUtf8(c.respuesta), resultado, mensaje), c.legible) << c.respuesta;
        if (c.legible) {
            EXPECT_EQ(resultado, QString::fromUtf8(c.resultado)) << c.respuesta;
            EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.respuesta;
        }
    }
}

using ValidaTramosWS = ConBonos;

// Only a result of exactly "OK" returns "S" with an information box. Lower case, a leading blank,
// an error, a fault, a status 500 or an answer that is not HTTP all return "N" with a critical
// box. Each case shows exactly one box. JSON that cannot be read gets its own title and text
// instead of the result and message lines.
TEST_F(ValidaTramosWS, OnlyTheResultOKValidatesAndTheOperatorSeesEachAnswer)
{
    struct Caso {
        testsupport::RespuestaGuion guion;
        const char* respuesta;
        desktop::Icon icono;
        const char* titulo;
        const char* texto; // the whole text, or its start and end around the server's name and port
    };
    const Caso casos[] = {
        {{200, R"({"tipodevalidacion":"OK","mensaje":"Bonos validados"})"}, "S", desktop::Icon::Information,
         "Resultado de la Validación", "Resultado: OK\nMensaje: Bonos validados"},
        {{200, R"({"tipodevalidacion":"RECHAZADO","mensaje":"Bono A123 ya consumido"})"}, "N",
         desktop::Icon::Critical, "Error en la Validación", "Resultado: RECHAZADO\nMensaje: Bono A123 ya consumido"},
        {{200, R"({"tipodevalidacion":"ERROR","mensaje":"Orden inexistente"})"}, "N", desktop::Icon::Critical,
         "Error en la Validación", "Resultado: ERROR\nMensaje: Orden inexistente"},
        {{200, R"({"tipodevalidacion":"ok","mensaje":"x"})"}, "N", desktop::Icon::Critical, "Error en la Validación",
         "Resultado: ok\nMensaje: x"},
        {{200, R"({"tipodevalidacion": "OK","mensaje":"x"})"}, "N", desktop::Icon::Critical,
         "Error en la Validación", "Resultado:  OK\nMensaje: x"},
        {{200, "<html>basura</html>"}, "N", desktop::Icon::Critical, "Error en la Validación",
         "Resultado: \nMensaje: La respuesta del servidor no trae el resultado de la validación."},
        {{200, "{}"}, "N", desktop::Icon::Critical, "Error en la Validación",
         "Resultado: \nMensaje: La respuesta del servidor no trae el resultado de la validación."},
        {{200, testsupport::kFaultSoap, "text/xml"}, "N", desktop::Icon::Critical, "Error en la Validación",
         "Resultado: \nMensaje: El servicio respondió con una falla: Afiliado inexistente en padron."},
        {{200, R"({"tipodevalidacion":"OK"})"}, "N", desktop::Icon::Critical, "Error", "Error al analizar el JSON."},
        {{500, R"({"tipodevalidacion":"OK","mensaje":"x"})"}, "N", desktop::Icon::Critical,
         "Error en la Validación", "Resultado: \nMensaje: El servidor respondió con el estado 500 (error interno del servidor): x."},
        {{200, "SSH-2.0-OpenSSH_9.2\r\n", "", 0, false, false, true}, "N", desktop::Icon::Critical,
         "Error en la Validación",
         "Resultado: \nMensaje: Se interrumpió la comunicación con el servidor *(su respuesta no es HTTP)."},
    };
    for (const Caso& c : casos) {
        peer.responde(testbonos::kTramos, c.guion);
        peer.olvida();
        desk.clear();
        EXPECT_EQ(fncValidaTramosWS(1234), QString::fromUtf8(c.respuesta)) << c.guion.cuerpo;
        ASSERT_EQ(desk.messages().size(), 1u) << c.guion.cuerpo;
        const desktop::Message& m = desk.messages().front();
        EXPECT_EQ(m.icon, c.icono) << c.guion.cuerpo;
        EXPECT_EQ(m.title, QString::fromUtf8(c.titulo)) << c.guion.cuerpo;
        // A '*' in the expected text stands where the server's host and port appear, so only the
        // start and the end are compared.
        const QStringList partes = QString::fromUtf8(c.texto).split(u'*');
        if (partes.size() == 1)
            EXPECT_EQ(m.text, partes[0]);
        else
            EXPECT_TRUE(m.text.startsWith(partes[0]) && m.text.endsWith(partes[1])) << m.text.toStdString();
        ASSERT_EQ(peer.cantidad(), 1u);
        const testsupport::PeticionHttp p = peer.peticiones().front();
        EXPECT_EQ(p.camino, testbonos::kTramos);
        // Every call posts the order number in the body and sends the insurer code and the
        // fixture's API key as headers.
        EXPECT_EQ(p.cuerpo, "nro_orden=1234");
        EXPECT_EQ(p.encabezado("cod_obsoc"), "14");
        EXPECT_EQ(p.encabezado("claveapi"), "Tk4demo9Qz");
    }
}

TEST_F(ValidaTramosWS, NoAnswerWithinTheTimeOutIsNoValidationAndSaysWhy)
{
    // The second argument sets the limit the message reports, 1 second. The peer is scripted to
    // answer only after a delay longer than that.
    testsupport::apuntaServiciosA(peer, 1);
    peer.responde(testbonos::kTramos, {200, R"({"tipodevalidacion":"OK","mensaje":"tarde"})", "text/plain", 3000});
    EXPECT_EQ(fncValidaTramosWS(1234), QStringLiteral("N"));
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages().front().title, QStringLiteral("Error en la Validación"));
    // The reason alone: neither ErrorProceso's number nor the service's page.
    const QString texto = desk.messages().front().text;
    EXPECT_TRUE(texto.startsWith(QLatin1String("Resultado: \nMensaje: El servidor 127.0.0.1:")))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral(" no respondió en 1 segundos."))) << texto.toStdString();
}

// Needed and loaded vouchers are tallied by class, and the call is valid only when the compared
// classes match. In the first case, two lines of 1 for type 101 add up to the 2 needed. An unknown
// type (401, A01) makes the tally unread. An order of class 1 compares class 3 alone, so 5
// consultations against 2 needed still pass.
TEST(SumaLtw, TheComparedClassesMustMatchAndAnUnknownClassNeverDoes)
{
    const std::vector<LineaBono> necesarios = {{"101", "CONSULTA", "2"}, {"201", "PRACTICAS", "1"}};
    struct Caso {
        std::vector<LineaBono> cargados;
        int clase;
        bool valido;
        bool leido;
    };
    const Caso casos[] = {
        {{{"101", "CONSULTA", "1"}, {"101", "CONSULTA", "1"}, {"201", "PRACTICAS", "1"}}, 0, true, true},
        {{{"101", "CONSULTA", "1"}, {"201", "PRACTICAS", "2"}}, 0, false, true},
        {{{"101", "CONSULTA", "2"}}, 0, false, true},
        {{{"101", "CONSULTA", "2"}, {"201", "PRACTICAS", "1"}, {"401", "OTRO", "0"}}, 0, false, false},
        {{{"A01", "OTRO", "0"}}, 0, false, false},
        // An internment order compares class 3 alone: the ambulatory lines do not count.
        {{{"101", "CONSULTA", "5"}}, 1, true, true},
    };
    for (const Caso& c : casos) {
        const TallyBonos t = fncSumaLtw(necesarios, c.cargados, c.clase);
        EXPECT_EQ(t.valido, c.valido);
        EXPECT_EQ(t.leido, c.leido);
    }
    const TallyBonos t = fncSumaLtw({{"301", "INTERNACION", "3"}}, {{"301", "INTERNACION", "3"}}, 1);
    EXPECT_TRUE(t.valido);
    // The class-3 tally sits at index 2 of both arrays.
    EXPECT_EQ(t.necesarios[2].titulo, QStringLiteral("INTERNACION"));
    EXPECT_EQ(t.cargados[2].cantidad, 3);
    // A quantity above 16 bits makes the whole tally unread.
    EXPECT_FALSE(fncSumaLtw({{"101", "C", "40000"}}, {}, 0).leido); // beyond 16 bits
    // Only lines whose type is exactly "101" count. "101 " with a trailing blank is left out and
    // "x" adds nothing, so the sum is 2.
    EXPECT_EQ(fncSumaLtwCos({{"101", "", "2"}, {"101 ", "", "5"}, {"101", "", "x"}, {"102", "", "1"}}, "101"), 2);
}
