#include "followup/Seguimiento.h"
#include "followup/Disenos.h"
#include "platform/report/Maquetado.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace q::seguimiento;

TEST(SeguimientoLogica, SortKindGoesByPositionAlone)
{
    const std::pair<int, int> casos[] = {{1, 0},  {3, 0},  {6, 0},  {7, 2},  {8, 2},  {9, 1},
                                         {10, 1}, {11, 1}, {12, 2}, {15, 2}, {16, 1}, {20, 1}};
    for (const auto& [posicion, tipo] : casos)
        EXPECT_EQ(tipoOrdenColumna(posicion), tipo) << posicion;
}

TEST(SeguimientoLogica, SearchTests)
{
    EXPECT_TRUE(coincideDocumento(QStringLiteral("0031000001"), 31000001)); // leading zeros match
    EXPECT_TRUE(coincideDocumento(QString(), 0));                           // an empty cell reads 0
    EXPECT_FALSE(coincideDocumento(QStringLiteral("31000002"), 31000001));
    EXPECT_TRUE(contieneNombre(QStringLiteral(" QUIROGA ELENA "), QStringLiteral("elena")));
    EXPECT_TRUE(contieneNombre(QStringLiteral("QUIROGA ELENA"), QStringLiteral(" ELE")));
    EXPECT_FALSE(contieneNombre(QStringLiteral("QUIROGA ELENA"), QStringLiteral(" QUI"))); // blanks as typed
    EXPECT_TRUE(comienzaNombre(QStringLiteral(" QUIROGA ELENA"), QStringLiteral("QUIR")));
    EXPECT_FALSE(comienzaNombre(QStringLiteral("QUIROGA ELENA"), QStringLiteral("quir"))); // exact case
    EXPECT_FALSE(comienzaNombre(QStringLiteral("QUIROGA ELENA"), QStringLiteral("ELENA")));
    EXPECT_TRUE(esNumero(QStringLiteral(" 123 ")));
    EXPECT_FALSE(esNumero(QStringLiteral("PEREZ")));
    EXPECT_EQ(argumentoObraSocial(23, QStringLiteral("77")), 23);
    EXPECT_EQ(argumentoObraSocial(20, QStringLiteral("20")), 20);
}

TEST(SeguimientoLogica, TickedRowsStandForTheirOrderOnce)
{
    // 5 | 5 (ticked, adjacent) | 6 not ticked | 7 | 5 again after a sort
    const std::vector<Fila> filas = {{5, true}, {5, true}, {6, false}, {7, true}, {5, true}};
    EXPECT_EQ(primerasMarcadas(filas), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(ordenesMarcadas(filas), (std::vector<int>{5, 7}));
    EXPECT_TRUE(primerasMarcadas({{1, false}, {2, false}}).empty());
}

namespace {

// The run's steps as a log, with a failure planted where a case asks for one.
struct Guion {
    std::vector<QString> pasos;
    QString respuestaBonos = QStringLiteral("S");
    int fallaImpresion = 0;
    int fallaMarca = 0;
    int fallaDevolucion = 0;
    int fallaLectura = 0; // the unbilled check cannot read the order
    std::set<int> yaFacturadas; // billed elsewhere since the list was read

    AccionesFacturacion acciones()
    {
        AccionesFacturacion a;
        // The voucher step answers only where the validation is offered.
        a.bonos = [this](const OrdenResuelta& o, bool conImporte) {
            if (!conImporte)
                return QStringLiteral("S");
            pasos.push_back(QStringLiteral("bonos %1").arg(o.nroOrden));
            return respuestaBonos;
        };
        a.sinFacturar = [this](const OrdenResuelta& o, QString& motivo) {
            if (o.nroOrden == fallaLectura) {
                motivo = QStringLiteral("sin lectura");
                return Marca::Falla;
            }
            return yaFacturadas.count(o.nroOrden) ? Marca::YaTomada : Marca::Tomada;
        };
        a.toma = [this](const OrdenResuelta& o, int nuevo, QString& motivo) {
            pasos.push_back(QStringLiteral("marca %1 %2").arg(o.nroOrden).arg(nuevo));
            if (o.nroOrden == fallaMarca) {
                motivo = QStringLiteral("bloqueada");
                return Marca::Falla;
            }
            return yaFacturadas.insert(o.nroOrden).second ? Marca::Tomada : Marca::YaTomada;
        };
        a.imprime = [this](const OrdenResuelta& o) {
            pasos.push_back(QStringLiteral("imprime %1").arg(o.nroOrden));
            return o.nroOrden != fallaImpresion;
        };
        a.devuelve = [this](const OrdenResuelta& o, QString& motivo) {
            pasos.push_back(QStringLiteral("devuelve %1").arg(o.nroOrden));
            motivo = QStringLiteral("sin conexion");
            return o.nroOrden != fallaDevolucion;
        };
        return a;
    }
};

} // namespace

TEST(SeguimientoLogica, EachOrderMarkedBeforeItsPrintOnceAndAFailureLeavesOnlyItsOrderUnbilled)
{
    const std::vector<OrdenResuelta> tres = {{1, 17, 0, 0, {}}, {2, 18, 0, 0, {}}, {3, 17, 0, 0, {}}};
    {
        // The print of the middle order fails: its mark is given back, the others are billed.
        Guion g;
        g.fallaImpresion = 2;
        const auto r = imprimeYFactura(tres, g.acciones());
        EXPECT_EQ(r.impresas, (std::vector<int>{1, 3}));
        EXPECT_EQ(r.facturadas, (std::vector<int>{1, 3}));
        EXPECT_EQ(g.pasos, (std::vector<QString>{"marca 1 7", "imprime 1", "marca 2 8", "imprime 2", "devuelve 2",
                                                 "marca 3 7", "imprime 3"}));
        ASSERT_EQ(r.fallas.size(), 1);
        EXPECT_TRUE(r.fallas[0].startsWith(QStringLiteral("Orden 2:")));
    }
    {
        // The mark of the middle order fails: it is not printed.
        Guion g;
        g.fallaMarca = 2;
        const auto r = imprimeYFactura(tres, g.acciones());
        EXPECT_EQ(r.impresas, (std::vector<int>{1, 3}));
        EXPECT_EQ(r.facturadas, (std::vector<int>{1, 3}));
        EXPECT_EQ(std::count(g.pasos.begin(), g.pasos.end(), QStringLiteral("imprime 2")), 0);
        EXPECT_TRUE(r.fallas.join(QString()).contains(QStringLiteral("bloqueada")));
    }
    {
        // A print that fails and a mark that cannot be given back: billed, unprinted, and the operator
        // is told where to print it.
        Guion g;
        g.fallaImpresion = g.fallaDevolucion = 2;
        const auto r = imprimeYFactura(tres, g.acciones());
        EXPECT_EQ(r.impresas, (std::vector<int>{1, 3}));
        EXPECT_EQ(r.facturadas, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(r.fallas.join(QString()).contains(QStringLiteral("sin conexion")));
    }
    {
        // Lines of one order apart in the list (after a sort), one order billed elsewhere meanwhile,
        // and a second run over the same rows: nothing is printed twice.
        Guion g;
        g.yaFacturadas = {3};
        const std::vector<OrdenResuelta> filas = {{1, 17, 0, 0, {}}, {3, 17, 0, 0, {}}, {1, 17, 0, 0, {}}};
        const auto r = imprimeYFactura(filas, g.acciones());
        EXPECT_EQ(g.pasos, (std::vector<QString>{"marca 1 7", "imprime 1"}));
        EXPECT_EQ(r.fallas.size(), 1);
        const auto otra = imprimeYFactura(filas, g.acciones());
        EXPECT_TRUE(otra.impresas.empty());
        EXPECT_EQ(std::count_if(g.pasos.begin(), g.pasos.end(),
                                [](const QString& p) { return p.startsWith(QStringLiteral("imprime")); }),
                  1);
    }
}

TEST(SeguimientoLogica, VoucherOfferAndStatesNotPrinted)
{
    struct Caso {
        const char* nombre;
        OrdenResuelta orden;
        const char* bonos;
        std::vector<QString> pasos;
    };
    const Caso casos[] = {
        {"approved with co-payment, validated", {5, 17, 10.5, 0, {}}, "S", {"bonos 5", "marca 5 7", "imprime 5"}},
        {"vouchers refused: neither printed nor billed", {5, 17, 10.5, 0, {}}, "N", {"bonos 5"}},
        {"no co-payment: no offer", {5, 17, 0, 0, {}}, "N", {"marca 5 7", "imprime 5"}},
        {"rejected: no offer, printed and marked 8", {6, 18, 10.5, 0, {}}, "N", {"marca 6 8", "imprime 6"}},
        {"state 10: nothing", {7, 10, 0, 0, {}}, "S", {}},
        // Billed elsewhere since the list was read, or its state unreadable: no voucher offer at all.
        {"billed elsewhere: no offer", {8, 17, 10.5, 0, {}}, "S", {}},
        {"unreadable: no offer", {9, 17, 10.5, 0, {}}, "S", {}},
    };
    for (const Caso& c : casos) {
        Guion g;
        g.respuestaBonos = QString::fromLatin1(c.bonos);
        g.yaFacturadas = {8};
        g.fallaLectura = 9;
        const auto r = imprimeYFactura({c.orden}, g.acciones());
        EXPECT_EQ(g.pasos, c.pasos) << c.nombre;
        if (c.orden.nroOrden >= 8) {
            EXPECT_EQ(r.fallas.size(), 1) << c.nombre;
        }
    }
}

// The list reports print a row of long values: every value shows whole, wrapped in its column where
// it is longer than the column (the entered list's state "PENDIENTE DE AUDITORIA" among them).
TEST(InformesListas, NoPrintedValueIsCut)
{
    const std::map<QString, QString> largos = {
        {QStringLiteral("Desestado"), QStringLiteral("PENDIENTE DE AUDITORIA")},
        {QStringLiteral("Beneficiario"), QStringLiteral("VILLALBA NORMA BEATRIZ DEL CARMEN")},
        {QStringLiteral("Efector"), QStringLiteral("SANATORIO DEL PARQUE MEDICO ASISTENCIAL")},
        {QStringLiteral("ApeMed"), QStringLiteral("GARCIA BEATRIZ DEL ROSARIO")},
        {QStringLiteral("Planes"), QStringLiteral("PLAN MATERNO INFANTIL")},
        {QStringLiteral("Convenio"), QStringLiteral("OBRA SOCIAL DEL PERSONAL LOCAL")},
        {QStringLiteral("DesConvenio"), QStringLiteral("OBRA SOCIAL DEL PERSONAL DE LA INDUSTRIA LOCAL")},
        {QStringLiteral("Descripcion"), QStringLiteral("CONSULTA MEDICA DOMICILIARIA DE URGENCIA")},
    };
    for (auto diseno : {q::drAutPendRes, q::drAutAnuladas, q::drPerAutRea, q::drAutRealizadas}) {
        const std::shared_ptr<q::report::Diseno> d = diseno();
        SCOPED_TRACE(d->nombre.toStdString());
        q::report::Fila fila;
        for (const q::report::Seccion& s : d->secciones)
            for (const q::report::Control& c : s.controles)
                if (c.clase == q::report::Clase::Dato)
                    fila.fija(c.campo, largos.count(c.campo) ? largos.at(c.campo) : QStringLiteral("1"));
        // The period report's rows stand in a group of a date inside a group of an insurer.
        q::report::Grupo fecha{fila, {fila}, {}};
        const q::report::Grupo grupo = d->nombre == QLatin1String("drPerAutRea")
                                           ? q::report::Grupo{fila, {}, {fecha}}
                                           : q::report::Grupo{{}, {fila}, {}};
        const q::report::Documento doc = q::report::maquetar(d, {grupo});
        int largos = 0;
        for (const q::report::Pieza& p : doc.paginas.at(0).piezas) {
            if (p.control->clase != q::report::Clase::Dato || p.texto.isEmpty())
                continue;
            const q::report::Fuente f = p.control->fuente.value_or(d->fuente);
            QFont fuente(f.familia);
            fuente.setPixelSize(static_cast<int>(std::lround(f.puntos * q::report::kTwipsPorPunto)));
            fuente.setBold(f.negrita);
            fuente.setItalic(f.cursiva);
            fuente.setHintingPreference(QFont::PreferNoHinting);
            // A line that fits its column prints whole; a longer text must fit its box, wrapped.
            const QFontMetricsF m(fuente);
            if (m.horizontalAdvance(p.texto) <= p.rect.width())
                continue;
            ++largos;
            const QRectF necesita =
                m.boundingRect(QRectF(0, 0, p.rect.width(), 1e6), Qt::AlignTop | Qt::TextWordWrap, p.texto);
            EXPECT_LE(necesita.height(), p.rect.height())
                << p.control->nombre.toStdString() << ": " << p.texto.toStdString();
            EXPECT_LE(necesita.width(), p.rect.width() + 1) << p.control->nombre.toStdString();
        }
        EXPECT_GT(largos, 0);
    }
}
