// "Imprimir" in the resolved orders' list marks the order billed before its preview opens. Printed or
// saved as PDF, it stays billed and out of the list; a preview closed neither printed nor saved (by
// Escape, by its close box, after the printer failed) gives the mark back, and the order is in the
// list again, to be printed later.
#include "Operador.h"
#include "Resueltas.h"

#include "app/Programa.h"
#include "followup/frmAutPendRes.h"
#include "platform/report/VistaPrevia.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

// The five ways the preview is left in these tests. Only Impresa and Pdf keep the billed mark; the
// test expects the other three to give it back.
enum class Cierre { Impresa, Pdf, Escape, CajaDeCierre, ImpresoraFalla };

// One test case: how the preview is closed, and whether the order comes from the "Autorizados"
// list (order 714, day 04052024) or the "AutoAmbu" list (order 708, day 07052024).
struct Caso {
    Cierre cierre;
    bool internacion;
};

// GoogleTest uses this to name the case in its output. The array is indexed by the enum's
// underlying value, so its order must follow Cierre's.
void PrintTo(const Caso& c, std::ostream* os)
{
    static const char* const nombres[] = {"Impresa", "Pdf", "Escape", "CajaDeCierre", "ImpresoraFalla"};
    *os << nombres[static_cast<int>(c.cierre)] << (c.internacion ? "/internacion" : "/ambulatoria");
}

// Gives the first MDI subwindow whose widget is a frmAutPendRes, or null when none is open.
q::frmAutPendRes* listaAbierta(SesionEnPantalla& s)
{
    for (QMdiSubWindow* sub : s.principal->mdiArea->subWindowList())
        if (auto* w = qobject_cast<q::frmAutPendRes*>(sub->widget()))
            return w;
    return nullptr;
}

// Matches column 0, read as an int, against the order number; a cell whose text is not a number
// reads as 0.
bool enLista(const q::frmAutPendRes* w, int nro)
{
    for (int i = 0; i < w->lista->topLevelItemCount(); ++i)
        if (w->lista->topLevelItem(i)->text(0).toInt() == nro)
            return true;
    return false;
}

QPushButton* botonDe(q::report::VistaPrevia* v, const char* nombre)
{
    return v->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

class ResueltaSinImprimir : public ::testing::TestWithParam<Caso> {};

TEST_P(ResueltaSinImprimir, OnlyAPreviewClosedUnprintedAndUnsavedGivesTheMarkBack)
{
    const Caso c = GetParam();
    SesionEnPantalla s{1001, q::preparaPrograma};
    const int nro = c.internacion ? 714 : 708;
    const char* dia = c.internacion ? "04052024" : "07052024";
    const QString os = QStringLiteral("bdOS40");
    // Every line's state and billed mark, in line order.
    const auto lineas = [&] {
        // Joins each line as "estado/FacturadoSN" with a null mark taken as 0, separated by spaces
        // and ordered by Consumo_ID. For example, two unbilled lines in state 5 give "5/0 5/0", so
        // any change in state or mark changes the string.
        return s.base
            .valor(os, QStringLiteral("SELECT group_concat(e, ' ') FROM (SELECT estado || '/' || "
                                      "ifnull(FacturadoSN, 0) AS e FROM Consumo WHERE Nro_Orden = %1 "
                                      "ORDER BY Consumo_ID)")
                           .arg(nro))
            .toString();
    };
    // The snapshot taken before printing, which a given-back order must match again.
    const QString antes = lineas();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());

    // Queues "yes" for the box that asks whether to print the ticked orders.
    s.desk.answer(desktop::vbYes); // "IMPRIME ORDENES MARCADAS"
    imprimeResueltas(s, c.internacion ? "Autorizados" : "AutoAmbu", dia, dia, {nro});
    QPointer<q::report::VistaPrevia> vista;
    // Waits up to 20000 ms for the preview; on failure it shows every desk message, joined by '|'.
    ASSERT_TRUE(pantalla::espera([&] { return (vista = vistaPrevia()) != nullptr; }, 20000))
        << s.desk.texts().join(u'|').toStdString();
    q::frmAutPendRes* w = listaAbierta(s);
    ASSERT_NE(w, nullptr);
    // Billed while its preview is up, and out of the list.
    const QString facturada = lineas();
    // The mark is already set while the preview is open, before any print or save.
    ASSERT_NE(facturada, antes);
    EXPECT_FALSE(enLista(w, nro));
    ASSERT_TRUE(pantalla::activaVentana(vista));
    // Cleared so that any later message check sees only what closing or printing shows.
    s.desk.clear();

    // The printer is a file here: "printed" is the file written.
    const QString impreso = carpeta.filePath(QStringLiteral("impreso.pdf"));
    // Points the printer at a PDF file and picks the printer "Oficina", the name the failure
    // message carries.
    const auto alaImpresora = [&](const QString& archivo) {
        vista->setPreparaImpresora([archivo](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(archivo);
        });
        s.desk.printer(QStringLiteral("Oficina"));
        pantalla::clic(botonDe(vista, "cmdImprimir"));
    };
    switch (c.cierre) {
    case Cierre::Impresa:
        alaImpresora(impreso);
        ASSERT_TRUE(pantalla::espera([&] { return QFile::exists(impreso); }));
        break;
    case Cierre::Pdf:
        s.desk.file(carpeta.filePath(QStringLiteral("orden.pdf")));
        pantalla::clic(botonDe(vista, "cmdPdf"));
        ASSERT_TRUE(
            pantalla::espera([&] { return QFile::exists(carpeta.filePath(QStringLiteral("orden.pdf"))); }));
        break;
    case Cierre::ImpresoraFalla:
        // The file's directory does not exist, so writing fails and the program is expected to
        // report it.
        alaImpresora(QStringLiteral("/nonexistent/dir/impreso.pdf"));
        ASSERT_TRUE(pantalla::espera([&] { return !s.desk.messages().empty(); }));
        EXPECT_EQ(s.desk.texts().front(), QStringLiteral("No se pudo imprimir en Oficina"));
        break;
    // Escape and CajaDeCierre do nothing before the close below.
    default:
        break;
    }
    // vista is a QPointer, so this asserts that printing or saving left the preview alive.
    ASSERT_TRUE(vista);
    ASSERT_TRUE(pantalla::activaVentana(vista));
    if (c.cierre == Cierre::CajaDeCierre)
        pantalla::pideCierre(vista);
    else
        pantalla::teclas(QStringLiteral("Escape"));
    // A deleted or hidden preview both count as closed.
    ASSERT_TRUE(pantalla::espera([&] { return !vista || !vista->isVisible(); }));
    // Lets pending events run before the base and the list are read.
    pantalla::asienta(200);

    if (c.cierre == Cierre::Impresa || c.cierre == Cierre::Pdf) {
        EXPECT_EQ(lineas(), facturada);
        EXPECT_FALSE(enLista(w, nro));
        return;
    }
    // Given back as it was, and in the list again.
    EXPECT_TRUE(pantalla::espera([&] { return lineas() == antes; })) << lineas().toStdString();
    EXPECT_TRUE(pantalla::espera([&] { return enLista(w, nro); }));

    // Printed later from the list, it is billed as the first run billed it.
    QTreeWidgetItem* fila = esperaFilaDeOrden(w->lista, nro);
    ASSERT_NE(fila, nullptr);
    w->lista->setChecked(fila, true);
    s.desk.clear();
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([&] { return (vista = vistaPrevia()) != nullptr; }, 20000))
        << s.desk.texts().join(u'|').toStdString();
    // The second run bills the lines exactly as the first did.
    EXPECT_EQ(lineas(), facturada);
    ASSERT_TRUE(pantalla::activaVentana(vista));
    alaImpresora(impreso);
    ASSERT_TRUE(pantalla::espera([&] { return QFile::exists(impreso); }));
    pantalla::teclas(QStringLiteral("Escape"));
    ASSERT_TRUE(pantalla::espera([&] { return !vista || !vista->isVisible(); }));
    pantalla::asienta(200);
    EXPECT_EQ(lineas(), facturada);
    EXPECT_FALSE(enLista(w, nro));
}

// Each of the five closings is run on both lists, ten cases in all.
INSTANTIATE_TEST_SUITE_P(Cierres, ResueltaSinImprimir,
                         ::testing::Values(Caso{Cierre::Impresa, false}, Caso{Cierre::Pdf, false},
                                           Caso{Cierre::Escape, false}, Caso{Cierre::CajaDeCierre, false},
                                           Caso{Cierre::ImpresoraFalla, false}, Caso{Cierre::Impresa, true},
                                           Caso{Cierre::Pdf, true}, Caso{Cierre::Escape, true},
                                           Caso{Cierre::CajaDeCierre, true},
                                           Caso{Cierre::ImpresoraFalla, true}));

} // namespace
