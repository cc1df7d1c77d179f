// "Autorizadas del Día" under the operator's hands: the co-payment column shows each line's
// co-payment as its printed order does, every ticked row re-prints its order (two lines of one order
// ticked, two previews), and once the operator has closed each preview the list is back with its
// ticks as they were.
#include "Operador.h"

#include "app/Programa.h"
#include "followup/frmAutRea.h"
#include "support/Pantalla.h"
#include "support/Pdf.h"
#include "ui/ListView.h"

#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// Order 701 of insurer 40 as the order writer stores two units of a practice at 120 each, and a
// line of a co-payment group charged 50 past its cap, where 75 is the amount per unit.
const char* const kOrden701 =
    "UPDATE Consumo SET Cantidad = 2, Coseguro = 240, CoseguroACobrar = 120 WHERE Nro_Orden = 701 AND "
    "Cod_Practica = '66.01.01'; "
    "UPDATE Consumo SET Coseguro = 50, CoseguroACobrar = 75 WHERE Nro_Orden = 701 AND Cod_Practica = "
    "'42.01.01'";
const std::map<QString, QString> kCoseguroDeLinea = {{QStringLiteral("66.01.01"), QStringLiteral("240")},
                                                     {QStringLiteral("42.01.01"), QStringLiteral("50")}};

int columna(const q::ListView* l, const QString& titulo)
{
    for (int c = 0; c < l->columnCount(); ++c)
        if (l->headerItem()->text(c) == titulo)
            return c;
    return -1;
}

std::vector<QPointer<q::report::VistaPrevia>> vistasEnPantalla()
{
    std::vector<QPointer<q::report::VistaPrevia>> v;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<q::report::VistaPrevia*>(t); p && p->isVisible())
            v.emplace_back(p);
    return v;
}

// The rows ticked (list order, the list sorted by order number) and the orders their previews show.
struct Caso {
    const char* nombre;
    std::vector<int> filas;
    std::vector<int> ordenes;
};

class ReimpresionDia : public ::testing::TestWithParam<Caso> {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};
};

TEST_P(ReimpresionDia, EachTickedRowPrintsItsOrderWithTheCoPaymentsTheListShows)
{
    const Caso& caso = GetParam();
    s.base.ejecutar(QStringLiteral("bdOS40"), QString::fromLatin1(kOrden701));
    menu(s.principal.get(), {QStringLiteral("Sistemas"), QStringLiteral("Autorizaciones"),
                             QStringLiteral("Informes Ambulatorio"), QStringLiteral("Autorizadas del Día")});
    auto* w = ventanaActiva<q::frmAutRea>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, 40));
    pantalla::clic(w->cmdControl[2]); // "&Buscar"
    ASSERT_TRUE(pantalla::espera([w] { return w->lista->topLevelItemCount() == 3; }))
        << s.desk.texts().join(u'|').toStdString();

    // The co-payment column: each line's own, not the amount per unit.
    const int coseguro = columna(w->lista, QStringLiteral("Coseguro"));
    const int practica = columna(w->lista, QStringLiteral("Practica"));
    ASSERT_GE(coseguro, 0);
    ASSERT_GE(practica, 0);
    for (QTreeWidgetItem* fila : q::frmLista::filas(w->lista)) {
        if (q::frmLista::nroOrden(fila) == 701) {
            EXPECT_EQ(fila->text(coseguro).toDouble(), kCoseguroDeLinea.at(fila->text(practica)).toDouble())
                << fila->text(practica).toStdString();
        }
    }

    // The rows ticked with Space, the operator's way; "&Imprimir".
    pantalla::clic(w->lista->viewport(), w->lista->visualItemRect(w->lista->topLevelItem(0)).center());
    ASSERT_TRUE(pantalla::espera([w] { return w->lista->hasFocus(); }));
    int actual = 0;
    for (const int f : caso.filas) {
        for (; actual < f; ++actual)
            pantalla::teclas(QStringLiteral("Down"));
        pantalla::teclas(QStringLiteral("space"));
    }
    ASSERT_TRUE(
        pantalla::espera([&] { return q::frmLista::marcadas(w->lista).size() == caso.filas.size(); }));
    const auto marcadas = q::frmLista::marcadas(w->lista);
    pantalla::clic(w->cmdControl[0]);

    // One preview per ticked row, each with its order's lines and their co-payments.
    ASSERT_TRUE(pantalla::espera([&] { return vistasEnPantalla().size() == caso.ordenes.size(); }))
        << vistasEnPantalla().size();
    const QString carpeta =
        carpetaSalida(QStringLiteral("reimpresion-dia-") + QString::fromLatin1(caso.nombre));
    std::vector<int> impresas;
    int n = 0;
    for (const QPointer<q::report::VistaPrevia>& v : w->vistasAbiertas()) {
        ASSERT_TRUE(v);
        const QString pdf = carpeta + QStringLiteral("/%1.pdf").arg(n++);
        ASSERT_TRUE(v->exportaPdf(pdf));
        const QString texto = textoPdf(pdf);
        impresas.push_back(texto.contains(QRegularExpression(QStringLiteral("\\b701\\b")))   ? 701
                           : texto.contains(QRegularExpression(QStringLiteral("\\b711\\b"))) ? 711
                                                                                             : 0);
        if (impresas.back() != 701)
            continue;
        for (const QString& linea : texto.split(u'\n'))
            for (const auto& [codigo, importe] : kCoseguroDeLinea)
                if (linea.contains(codigo)) {
                    EXPECT_TRUE(linea.split(u' ', Qt::SkipEmptyParts).contains(importe))
                        << linea.toStdString();
                }
    }
    EXPECT_EQ(impresas, caso.ordenes);

    // Escape in each preview, as the operator closes them one after the other.
    for (const QPointer<q::report::VistaPrevia>& v : vistasEnPantalla()) {
        ASSERT_TRUE(pantalla::activaVentana(v));
        pantalla::teclas(QStringLiteral("Escape"));
        EXPECT_TRUE(pantalla::espera([v] { return !v || !v->isVisible(); }));
    }
    EXPECT_TRUE(vistasEnPantalla().empty());

    // The list is as the print left it: its rows and their ticks, ready for another print.
    EXPECT_EQ(w->lista->topLevelItemCount(), 3);
    EXPECT_EQ(q::frmLista::marcadas(w->lista), marcadas);
    EXPECT_TRUE(w->cmdControl[0]->isEnabled());
    EXPECT_TRUE(s.desk.messages().empty()) << s.desk.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Filas, ReimpresionDia,
                         ::testing::Values(Caso{"DosLineasDeUnaOrden", {0, 1}, {701, 701}},
                                           Caso{"UnaLineaYOtraOrden", {1, 2}, {701, 711}},
                                           Caso{"TodasLasFilas", {0, 1, 2}, {701, 701, 711}}),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
