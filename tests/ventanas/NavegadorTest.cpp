// The record browser as the program's look-ups open it, on the screen: Return picks the row the grid
// highlights and nothing when it highlights none, whatever way the grid took the keys back (the
// search, filter and sort dialogs, a message box, a command, a heading); and every opening of the
// browser fits its own first page, whatever the opening before it showed last.
#include "Operador.h"

#include "app/Programa.h"
#include "orders/frmReimpOrd.h"
#include "search/frmBuscaRegistros.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;

// The two look-ups the browser serves most: the beneficiary of "Ambulatorias" and the order of
// "Reimpresión de Ordenes", both given "%%%" on the plain insurer.
enum class Consulta { Beneficiario, Orden };

const char* nombreDe(Consulta c)
{
    return c == Consulta::Beneficiario ? "Beneficiario" : "Orden";
}

class Navegador {
public:
    SesionEnPantalla s{1001, q::preparaPrograma};

    // The look-up's window on the plain insurer with "%%%" typed in its box, which keeps the focus.
    bool prepara(Consulta c)
    {
        consulta_ = c;
        if (c == Consulta::Beneficiario) {
            ambulatorio_ = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
            if (!ambulatorio_ || !eligeEnCombo(ambulatorio_->CboOS, kOSLocal))
                return false;
            caja_ = ambulatorio_->txtCampos[3];
            ventana_ = ambulatorio_;
        } else {
            s.principal->accion(QStringLiteral("mnuReImp(2)"))->trigger();
            reimpresion_ = ventanaActiva<q::frmReimpOrd>(s.principal->mdiArea);
            if (!reimpresion_)
                return false;
            pantalla::asienta(200);
            if (!eligeEnCombo(reimpresion_->CboOS, kOSLocal))
                return false;
            caja_ = reimpresion_->txtOrden;
            ventana_ = reimpresion_;
        }
        escribeEn(caja_, QStringLiteral("%%%"));
        return caja_->hasFocus();
    }
    // Starts the look-up with Return in the box and runs `pasos` in the browser once it is shown and
    // active; true once the browser has closed again.
    bool busca(const std::function<void(q::frmBuscaRegistros*)>& pasos)
    {
        bool hecho = false;
        alMostrarse<q::frmBuscaRegistros>(ventana_, [&](q::frmBuscaRegistros* b) {
            pasos(b);
            if (!pantalla::espera([b] { return !b->isVisible(); }))
                b->prdTermina(); // let the test go on
            hecho = true;
        });
        pantalla::teclas(QStringLiteral("Return"));
        return pantalla::espera([&] { return hecho; }, 20000);
    }
    // The name the window shows for what was picked (empty: nothing).
    QString elegido() const
    {
        return consulta_ == Consulta::Beneficiario ? ambulatorio_->lblDatos[3]->text()
                                                   : reimpresion_->lblOrden->text();
    }
    // The page field that holds that name.
    QString campoNombre() const
    {
        return consulta_ == Consulta::Beneficiario ? QStringLiteral("Apenom")
                                                   : QStringLiteral("Nombre_RSocial");
    }
    QLineEdit* caja() const { return caja_; }

private:
    Consulta consulta_ = Consulta::Beneficiario;
    q::frmAutPrac* ambulatorio_ = nullptr;
    q::frmReimpOrd* reimpresion_ = nullptr;
    QWidget* ventana_ = nullptr;
    QLineEdit* caja_ = nullptr;
};

// The row the grid highlights (-1: none).
int filaResaltada(q::frmBuscaRegistros* b)
{
    const QModelIndexList filas = b->grilla()->selectionModel()->selectedRows();
    return filas.size() == 1 ? filas.front().row() : -1;
}

using Pasos = std::function<void(q::frmBuscaRegistros*)>;

// A search that finds nothing, then `despues` in the browser.
Pasos trasBusquedaFallida(const Pasos& despues)
{
    return [despues](q::frmBuscaRegistros* b) {
        condicionSinFilas(b, "F6");
        despues(b);
    };
}
Pasos tecla(const char* t)
{
    return [t](q::frmBuscaRegistros*) { pantalla::teclas(QString::fromLatin1(t)); };
}
// A dialog of the browser (F3 sort, F4 filter) opened and left with its cancel key.
Pasos dialogoCancelado(const char* t)
{
    return [t](q::frmBuscaRegistros* b) {
        alMostrarse<QDialog>(
            b, [](QDialog*) { pantalla::teclas(QStringLiteral("F5")); }, b);
        pantalla::teclas(QString::fromLatin1(t));
    };
}
void clicEnEncabezado(q::frmBuscaRegistros* b)
{
    QHeaderView* encabezado = b->grilla()->horizontalHeader();
    pantalla::clic(encabezado, QPoint(encabezado->sectionViewportPosition(0) + 8, encabezado->height() / 2));
}

// 1. Every way the grid takes the keys back, after which the operator presses Return.
struct Regreso {
    const char* nombre;
    Pasos pasos;
    int resaltada; // the row highlighted when the grid is back (-1: none), the one Return picks
};

const Regreso kRegresos[] = {
    {"SearchFindingNothing", [](q::frmBuscaRegistros* b) { condicionSinFilas(b, "F6"); }, -1},
    {"FilterMatchingNothing", [](q::frmBuscaRegistros* b) { condicionSinFilas(b, "F4"); }, -1},
    {"SortCancelledAfterTheSearch", trasBusquedaFallida(dialogoCancelado("F3")), -1},
    // A new first page: its first row is current, as at the opening.
    {"FilterCancelledAfterTheSearch", trasBusquedaFallida(dialogoCancelado("F4")), 0},
    {"F5AfterTheSearch", trasBusquedaFallida(tecla("F5")), 0},
    {"F8AfterTheSearch", trasBusquedaFallida(tecla("F8")), -1},
    {"HeadingClickedAfterTheSearch", trasBusquedaFallida(clicEnEncabezado), -1},
    // The operator's own move still makes a row current.
    {"DownAfterTheSearch", trasBusquedaFallida(tecla("Down")), 0},
};

class EnterTrasRegreso : public ::testing::TestWithParam<std::tuple<Consulta, int>>, public Navegador {};

TEST_P(EnterTrasRegreso, ReturnPicksTheRowTheGridHighlightsAndNothingWhenItHighlightsNone)
{
    const auto [consulta, caso] = GetParam();
    const Regreso& r = kRegresos[caso];
    ASSERT_TRUE(prepara(consulta));
    desktop::install(nullptr); // the browser's boxes on the screen, answered with the keys
    int resaltada = -2;
    QString nombre;
    ASSERT_TRUE(busca([&](q::frmBuscaRegistros* b) {
        r.pasos(b);
        ASSERT_TRUE(
            pantalla::espera([b] { return QApplication::activeModalWidget() == b && b->isActiveWindow(); }));
        pantalla::asienta(300); // the grid has the keys back
        // A key's or dialog's new row may come late on a loaded machine; no row is read after the settling.
        if (r.resaltada >= 0)
            pantalla::espera([b] { return filaResaltada(b) >= 0; });
        resaltada = filaResaltada(b);
        if (resaltada >= 0) {
            const QModelIndex celda =
                b->grilla()->model()->index(resaltada, b->pagina()->fieldIndex(campoNombre()));
            nombre = celda.data().toString().trimmed();
        }
        pantalla::teclas(QStringLiteral("Return"));
    }));
    desktop::install(&s.desk);
    pantalla::espera([&] { return elegido().trimmed() == nombre; });
    EXPECT_EQ(resaltada, r.resaltada);
    EXPECT_EQ(elegido().trimmed().toStdString(), nombre.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Ventanas, EnterTrasRegreso,
                         ::testing::Combine(::testing::Values(Consulta::Beneficiario, Consulta::Orden),
                                            ::testing::Range(0, static_cast<int>(std::size(kRegresos)))),
                         [](const auto& info) {
                             return std::string(nombreDe(std::get<0>(info.param))) +
                                    kRegresos[std::get<1>(info.param)].nombre;
                         });

// 2. Three openings of the browser in one session: a first page of 25 rows, then the same with
// "Último" pressed on it (a short last page), then 25 rows again. Each opening shows its own first
// page whole and no taller than it needs, whatever the opening before it showed last.
struct Ajuste {
    int filas = 0;
    int sobra = -1;    // the grid's room left under its last row
    bool barra = true; // a vertical scroll bar shown
    int alto = 0;      // the window's own height
};

Ajuste ajusteDe(q::frmBuscaRegistros* b)
{
    pantalla::asienta(200);
    QTableView* g = b->grilla();
    Ajuste a;
    a.filas = g->model()->rowCount();
    a.sobra = g->viewport()->height() - g->visualRect(g->model()->index(a.filas - 1, 0)).bottom() - 1;
    a.barra = g->verticalScrollBar()->isVisible();
    a.alto = b->height();
    return a;
}

class AltoPorApertura : public ::testing::TestWithParam<Consulta>, public Navegador {};

TEST_P(AltoPorApertura, EachOpeningFitsItsOwnFirstPage)
{
    ASSERT_TRUE(prepara(GetParam()));
    std::vector<Ajuste> aperturas;
    Ajuste ultima;
    for (int vez = 0; vez < 3; ++vez) {
        if (vez > 0)
            escribeEn(caja(), QStringLiteral("%%%"));
        ASSERT_TRUE(busca([&](q::frmBuscaRegistros* b) {
            aperturas.push_back(ajusteDe(b));
            if (vez == 1) {
                auto* barra = b->findChild<QToolBar*>(QStringLiteral("tbrControles"));
                pantalla::clic(barra->widgetForAction(b->boton(QStringLiteral(">>|"))));
                ultima = ajusteDe(b);
            }
            pantalla::teclas(QStringLiteral("F7"));
        })) << vez;
    }
    ASSERT_EQ(aperturas.size(), 3u);
    const int altoFila = q::ventanaBuscaRegistros().grilla()->verticalHeader()->defaultSectionSize();
    for (std::size_t vez = 0; vez < aperturas.size(); ++vez) {
        const Ajuste& a = aperturas[vez];
        EXPECT_EQ(a.filas, 25) << vez;
        EXPECT_FALSE(a.barra) << vez;
        EXPECT_GE(a.sobra, 0) << vez;
        EXPECT_LT(a.sobra, altoFila) << vez;
        EXPECT_EQ(a.alto, aperturas[0].alto) << vez;
    }
    EXPECT_GT(ultima.filas, 1);
    EXPECT_LT(ultima.filas, 25);
    EXPECT_FALSE(ultima.barra);
    EXPECT_GE(ultima.sobra, 0);
}

INSTANTIATE_TEST_SUITE_P(Ventanas, AltoPorApertura,
                         ::testing::Values(Consulta::Beneficiario, Consulta::Orden),
                         [](const auto& info) { return std::string(nombreDe(info.param)); });

} // namespace
