#include "ConSeguimiento.h"
#include "followup/Servicios.h"
#include "followup/Ventanas.h"
#include "followup/frmAutAnulada.h"
#include "followup/frmPerAutRea.h"
#include "followup/rfrmCargado.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/report/VistaPrevia.h"
#include "refdb/Secretos.h"
#include "search/ModeloPagina.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/Pdf.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace q;

namespace {

const std::string kListado = "/modulos/orden/listardh.php";

class ListasPeriodo : public testseguimiento::ConSeguimiento<> {
protected:
    ListasPeriodo() : ConSeguimiento(718) {}

    static void periodo(frmLista& w, const char* desde, const char* hasta)
    {
        w.txtCampos[8]->setText(QString::fromLatin1(desde));
        w.txtCampos[9]->setText(QString::fromLatin1(hasta));
    }
    // The cells of a column of a list, top to bottom.
    static QStringList columna(const ListView* l, int c)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(c);
        return r;
    }
    static QStringList columna(const QTableView* g, const QString& campo)
    {
        QStringList r;
        const QAbstractItemModel* m = g->model();
        if (!m)
            return r;
        int c = 0;
        while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString() != campo)
            ++c;
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, c).data().toString();
        return r;
    }
    // The text of a preview's pages as a PDF shows it.
    static QString textoDe(report::VistaPrevia* vista, const QString& nombre)
    {
        if (!vista)
            return {};
        const QString pdf = testsupport::carpetaSalida(nombre) + QStringLiteral("/informe.pdf");
        EXPECT_TRUE(vista->exportaPdf(pdf));
        return testsupport::textoPdf(pdf);
    }
    static void contiene(const QString& texto, std::initializer_list<const char*> valores)
    {
        for (const char* v : valores)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(v))) << v << "\n" << texto.toStdString();
    }

};

} // namespace

TEST_F(ListasPeriodo, RejectedListReadsEachPeriodAndPrintsWhatTheBoxesSayNow)
{
    frmAutAnulada w;
    w.ClaseConsumo = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Listado de Autorizaciones Anuladas-Ambulatorias"));
    EXPECT_EQ(w.txtCampos[8]->text(), QStringLiteral("15/04/2024"));
    EXPECT_EQ(w.txtCampos[9]->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w.lista->topLevelItemCount(), 0); // read at the opening without an insurer
    EXPECT_TRUE(w.cmdControl[0]->isEnabled());
    EXPECT_TRUE(desk.messages().empty());
    w.cmdControl_Click(0); // no report before an insurer is chosen
    EXPECT_EQ(desk.texts(), QStringList{QStringLiteral("Elija la Obra Social del informe.")});
    EXPECT_EQ(w.ultimaVista(), nullptr);

    elige(w, 40);
    EXPECT_EQ(w.lista->topLevelItemCount(), 0); // the choice reads nothing
    struct Caso {
        const char* desde;
        const char* hasta;
        QStringList ordenes;
    };
    // The annulled 710, the rejected 706 (by audit) and 716 (printed); none of the other states.
    for (const Caso& c : {Caso{"15/04/2024", "15/05/2024", {"706", "710", "716"}},
                          Caso{"01/04/2024", "30/04/2024", {"716"}}, Caso{"01/01/2024", "31/01/2024", {}}}) {
        periodo(w, c.desde, c.hasta);
        const std::size_t avisos = desk.messages().size();
        w.cmdControl_Click(2);
        EXPECT_EQ(columna(w.lista, 0), c.ordenes) << c.desde;
        EXPECT_EQ(desk.messages().size(), avisos + (c.ordenes.isEmpty() ? 1u : 0u)) << c.desde;
        EXPECT_FALSE(w.cmdB->isEnabled()); // no search in this list
        EXPECT_TRUE(w.cmdControl[0]->isEnabled());
    }
    EXPECT_EQ(desk.messages().back().text, QStringLiteral("No existen Consumos Rechazados para esta FECHA "));
    EXPECT_EQ(desk.messages().back().icon, desktop::Icon::Information);

    // The report takes the dates in the boxes now, not those of the last read; then the list follows.
    periodo(w, "01/04/2024", "15/05/2024");
    w.cmdControl_Click(0);
    ASSERT_NE(w.ultimaVista(), nullptr);
    EXPECT_EQ(w.ultimaVista()->windowTitle(), QStringLiteral("Informe de Autorizaciones Rechazadas"));
    const QString texto = textoDe(w.ultimaVista(), QStringLiteral("rechazadas"));
    contiene(texto, {"Informe de Autorizaciones Rechazadas", "Efector", "Cod. Prác.", "Nro.Orden", "Pag. Nro. 1",
                     "QUIROGA ELENA", "QUINTEROS PABLO", "GARCIA ALBERTO", "PLAN GENERAL", "34.02.01", "42.01.01",
                     "706", "710", "716", "20/04/2024"});
    EXPECT_FALSE(texto.contains(QStringLiteral("VILLALBA"))); // no order of hers is rejected
    EXPECT_EQ(columna(w.lista, 0), (QStringList{"706", "710", "716"}));
    w.close();

    // The internments of another insurer: the rejected 712 and the annulled 718.
    frmAutAnulada internas;
    internas.ClaseConsumo = 1;
    internas.show();
    EXPECT_EQ(internas.windowTitle(), QStringLiteral("Listado de Autorizaciones Anuladas-Internaciones"));
    elige(internas, 20);
    internas.cmdControl_Click(2);
    EXPECT_EQ(columna(internas.lista, 0), (QStringList{"712", "718"}));
    internas.close();
}

TEST_F(ListasPeriodo, PerformedListReadsAPeriodAndPrintsItsLinesByInsurerAndDate)
{
    frmPerAutRea w;
    w.ClaseConsumo = 0;
    w.show();
    EXPECT_EQ(w.lblTitulo->text(), QStringLiteral("Informe Por Período de Autorizaciones Realizadas -Ambulatorias"));
    EXPECT_EQ(w.txtCampos[8]->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w.txtCampos[9]->text(), QStringLiteral("15/05/2024"));
    EXPECT_FALSE(w.cmdAutoriza->isEnabled());
    elige(w, 40);
    EXPECT_FALSE(w.cmdListaOrd->isVisible()); // IAPOS internments only

    // Authorised (701, two lines) and approved and printed (711, 717); the order number second.
    struct Caso {
        const char* desde;
        const char* hasta;
        QStringList ordenes;
    };
    for (const Caso& c : {Caso{"15/05/2024", "15/05/2024", {"701", "701", "711"}},
                          Caso{"01/05/2024", "10/05/2024", {"717", "717"}},
                          Caso{"15/05/2024", "01/05/2024", {}}}) { // a from-date after the to-date finds nothing
        periodo(w, c.desde, c.hasta);
        EXPECT_EQ(w.lista->topLevelItemCount(), 0); // a new date empties the list
        w.cmdControl_Click(2);
        EXPECT_EQ(columna(w.lista, 1), c.ordenes) << c.desde;
    }
    EXPECT_EQ(desk.texts(), QStringList{QStringLiteral("No existen Consumos registrados para este Periodo ")});
    EXPECT_TRUE(w.cmdAutoriza->isEnabled()); // stays enabled after a read without rows

    // The report: every insurer of the catalog, the chosen one's lines by date and time.
    std::vector<report::Grupo> grupos;
    ASSERT_TRUE(leePeriodoRealizadas(0, 40, estado().OperadorSesion.gOperadoresID, QDate(2024, 5, 1),
                                     QDate(2024, 5, 15), grupos));
    ASSERT_EQ(grupos.size(), 3u);
    const report::Grupo& local = grupos[2];
    EXPECT_EQ(local.fila.valor(QStringLiteral("DesConvenio")).toString(), QStringLiteral("OSLOCAL"));
    EXPECT_TRUE(grupos[0].subgrupos.empty());
    ASSERT_EQ(local.subgrupos.size(), 3u);
    std::vector<std::pair<QString, std::size_t>> fechas;
    for (const report::Grupo& f : local.subgrupos)
        fechas.emplace_back(f.fila.valor(QStringLiteral("Fecha_Autoriza")).toDateTime().toString(QStringLiteral("dd/MM HH:mm")),
                            f.detalle.size());
    EXPECT_EQ(fechas, (std::vector<std::pair<QString, std::size_t>>{{"03/05 11:20", 2}, {"15/05 09:10", 2}, {"15/05 10:05", 1}}));

    periodo(w, "01/05/2024", "15/05/2024");
    w.cmdAutoriza_Click();
    ASSERT_NE(w.ultimaVista(), nullptr);
    const QString texto = textoDe(w.ultimaVista(), QStringLiteral("realizadas"));
    contiene(texto, {"AMBULATORIO", "Periodo: desde 01/05/2024 hasta 15/05/2024", "Convenio:", "CONVENIO GENERAL",
                     "OSLOCAL", "Fecha Autorización:", "03/05/2024 11:20", "15/05/2024 10:05", "CONSULTA MEDICA",
                     "GARCIA BEATRIZ", "VILLALBA NORMA", "450.00", "717", "711"});
    EXPECT_FALSE(texto.contains(QStringLiteral("710"))); // annulled
    w.close();
}

TEST_F(ListasPeriodo, PerformedInternmentsOfIaposOpenTheMakersListingAndTheirAttachments)
{
    const std::string pdf = "%PDF-1.4\n%%EOF";
    peer.responde(kListado, {200, pdf, "application/pdf"});
    frmPerAutRea w;
    w.ClaseConsumo = 1;
    w.show();
    elige(w, 20);
    EXPECT_TRUE(w.cmdListaOrd->isVisible());
    EXPECT_FALSE(w.cmdListaOrd->isEnabled());
    periodo(w, "01/05/2024", "15/05/2024");
    w.cmdControl_Click(2);
    EXPECT_EQ(columna(w.lista, 1), (QStringList{"702", "715"}));
    EXPECT_TRUE(w.cmdListaOrd->isEnabled());

    w.cmdListaOrd_Click();
    ASSERT_EQ(peer.cantidad(), 1u);
    const auto pedido = peer.peticiones()[0];
    EXPECT_EQ(pedido.cuerpo, "nroinst=10&clase=1&fecdesi=01052024&fechasi=15052024&sucursal=1&copia=Reimpresion&"
                             "tipoorden=1&observa=&diagno=");
    EXPECT_EQ(pedido.encabezado("cod_obsoc"), "14");
    ASSERT_EQ(desk.openedDocuments().size(), 1);
    EXPECT_TRUE(desk.openedDocuments()[0].startsWith(home.path()));

    // An answer that is no PDF is neither saved nor opened; the operator is told.
    peer.responde(kListado, {200, "<html>error</html>"});
    w.cmdListaOrd_Click();
    EXPECT_EQ(desk.openedDocuments().size(), 1);
    EXPECT_EQ(desk.messages().back().title, QStringLiteral("Documento"));

    // Another web number: no listing is asked for.
    base.ejecutar(QStringLiteral("bdOS20"), QStringLiteral("UPDATE TParamEspecial SET ValorCpo = '13' WHERE "
                                                           "NombreCpo = 'NroObSocWeb'"));
    w.cmdListaOrd_Click();
    EXPECT_EQ(peer.cantidad(), 2u);

    // IAPOS takes attachments: a row click shows its order's.
    w.ItemClick(w.lista->topLevelItem(1));
    EXPECT_EQ(adjuntos, (std::vector<std::pair<int, bool>>{{715, false}}));
    elige(w, 40);
    w.cmdControl_Click(2);
    w.ItemClick(w.lista->topLevelItem(0));
    EXPECT_EQ(adjuntos.size(), 1u);
    w.close();
}

TEST(ListaCargadas, SearchCriteriaAndSortTexts)
{
    EXPECT_EQ(criterioBusquedaCargado(QStringLiteral("31000004")), QStringLiteral(" Nro_Documento = 31000004"));
    EXPECT_EQ(criterioBusquedaCargado(QStringLiteral("  quiroga ")), QStringLiteral(" Beneficiario like '%quiroga%'"));
    EXPECT_EQ(criterioBusquedaCargado(QStringLiteral("o'brien")), QStringLiteral(" Beneficiario like '%o''brien%'"));
    EXPECT_EQ(ordenGrillaCargado(QStringLiteral("Nro_Orden"), true), QStringLiteral("[Nro_Orden] Desc"));
    EXPECT_EQ(ordenGrillaCargado(QStringLiteral("[Raro]"), false), QStringLiteral("[Raro] Asc"));
}

TEST_F(ListasPeriodo, EnteredGridIsReadSortedSearchedAndPrinted)
{
    rfrmCargado w;
    w.ClaseConsumo = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Informe de Autorizaciones Ingresadas-Ambulatorias"));
    EXPECT_EQ(w.txtFecha0->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w.txtFecha1->text(), QStringLiteral("15/05/2024"));
    elige(w, 40);

    // Every state the operator entered: none, one and many orders.
    struct Caso {
        const char* desde;
        const char* hasta;
        QStringList ordenes;
    };
    for (const Caso& c : {Caso{"01/01/2024", "31/01/2024", {}}, Caso{"20/04/2024", "20/04/2024", {"716"}},
                          Caso{"15/05/2024", "15/05/2024", {"701", "701", "710", "711"}}}) {
        w.txtFecha0->setText(QString::fromLatin1(c.desde));
        w.txtFecha1->setText(QString::fromLatin1(c.hasta));
        EXPECT_EQ(w.DataGrid->model(), nullptr); // a new date unbinds the grid
        w.cmdControl_Click(2);
        EXPECT_EQ(columna(w.DataGrid, QStringLiteral("Nro_Orden")), c.ordenes) << c.desde;
        EXPECT_EQ(w.cmdB->isEnabled(), !c.ordenes.isEmpty()) << c.desde;
    }
    EXPECT_TRUE(desk.messages().empty()); // no message for an empty read

    // A heading click sorts descending, the next (any heading) ascending.
    w.HeadClick(0);
    EXPECT_EQ(columna(w.DataGrid, QStringLiteral("Nro_Orden")), (QStringList{"711", "710", "701", "701"}));
    w.HeadClick(0);
    EXPECT_EQ(columna(w.DataGrid, QStringLiteral("Nro_Orden")), (QStringList{"701", "701", "710", "711"}));

    // A name fragment anywhere in the name, then each next match below, then the miss.
    const auto fila = [&] { return w.DataGrid->currentIndex().row(); };
    desk.input(QStringLiteral("quiroga"));
    w.cmdB_Click();
    EXPECT_EQ(fila(), 0);
    EXPECT_TRUE(w.cmdSigue->isVisible());
    for (int siguiente : {1, 2, 3}) {
        w.cmdSigue_Click();
        EXPECT_EQ(fila(), siguiente);
    }
    w.cmdSigue_Click();
    EXPECT_FALSE(w.cmdSigue->isVisible());
    EXPECT_EQ(desk.messages().back().text, QStringLiteral("No existe registro con ese criterio "));
    EXPECT_EQ(desk.messages().back().title, QStringLiteral("Registro inexistente"));
    EXPECT_EQ(desk.messages().back().icon, desktop::Icon::Exclamation);
    // A document number compares for equality; a quote in the text is a miss, not a false match.
    desk.input(QStringLiteral("31000004"));
    w.cmdB_Click();
    EXPECT_EQ(fila(), 3);
    const std::size_t avisos = desk.messages().size();
    desk.input(QStringLiteral("o'brien"));
    w.cmdB_Click();
    EXPECT_EQ(desk.messages().size(), avisos + 1);
    EXPECT_FALSE(w.cmdSigue->isVisible());

    // The report of the same rows, titled by the class.
    w.cmdControl_Click(0);
    const QString texto = textoDe(w.ultimaVista(), QStringLiteral("ingresadas"));
    contiene(texto, {"Informe de Prácticas Ingresadas", "Fecha", "Estado", "QUIROGA ELENA", "QUIROGA TOMAS",
                     "AUTORIZADA", "ANULADA", "APROBADA IMPRESA", "66.02.11", "15/05/2024", "710"});
    EXPECT_EQ(columna(w.DataGrid, QStringLiteral("Nro_Orden")).size(), 4);
    // A new date empties the grid: a search then finds nothing until the next read.
    w.txtFecha1->setText(QStringLiteral("16/05/2024"));
    desk.input(QStringLiteral("quiroga"));
    w.cmdB_Click();
    EXPECT_EQ(desk.messages().back().title, QStringLiteral("Registro inexistente"));

    w.ClaseConsumo = 1;
    w.cmdControl_Click(0);
    contiene(textoDe(w.ultimaVista(), QStringLiteral("ingresadas-internaciones")),
             {"Informe de Internaciones Ingresadas", "VILLALBA NORMA", "715"});
    w.close();
}
