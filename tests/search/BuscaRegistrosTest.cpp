// The record browser offscreen: paging, the pick and the closing rules, and its search, filter and
// sort dialogs over the recordset.
#include "search/Protocolo.h"
#include "search/frmBusca.h"
#include "search/frmBuscaRegistros.h"
#include "search/frmClasif.h"
#include "search/frmFiltro.h"

#include "binding/Campos.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "platform/vb/Conversion.h"
#include "startup/Estado.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace q;

namespace {

// Five surnames cycle by row, so row i carries kApellidos[(i - 1) % 5] plus its number in two
// digits: row 3 is "O'BRIEN 03" and row 12 is "GARCIA 12". The quote in one name reaches the
// search, filter and pick paths.
const char* const kApellidos[] = {"ZUBELDIA", "GARCIA", "O'BRIEN", "LOPEZ", "PEREZ"};

// n rows: Codigo 1..n, Apellido cycling (a quote in one), Fecha one day apart from 01/03/2024,
// Importe, Activo, Nota Null on even rows and empty on odd ones.
db::RecordsetPtr filas(int n)
{
    auto r = std::make_shared<db::Recordset>();
    r->appendField(QStringLiteral("Codigo"), db::adInteger);
    r->appendField(QStringLiteral("Apellido"), db::adVarChar, 30);
    r->appendField(QStringLiteral("Fecha"), db::adDBTimeStamp);
    r->appendField(QStringLiteral("Importe"), db::adCurrency);
    r->appendField(QStringLiteral("Activo"), db::adBoolean);
    r->appendField(QStringLiteral("Nota"), db::adVarChar, 20);
    // Largo is the only long-text column. The search and sort tests expect it left out of their
    // column lists, while the grid and the pick still carry it.
    r->appendField(QStringLiteral("Largo"), db::adLongVarChar);
    // Each row follows from i alone. Row 2 is Codigo 2, "GARCIA 02", 02/03/2024, Importe 21,
    // Activo true, Nota Null. Row 3 is Codigo 3, "O'BRIEN 03", 03/03/2024, Importe 31.5, Activo
    // false, Nota an empty text.
    for (int i = 1; i <= n; ++i)
        r->appendRow({i, QString::fromUtf8(kApellidos[(i - 1) % 5]) + QStringLiteral(" %1").arg(i, 2, 10, QLatin1Char('0')),
                      QDateTime(QDate(2024, 3, 1).addDays(i - 1), QTime(0, 0)), 10.5 * i, i % 2 == 0,
                      i % 2 == 0 ? QVariant() : QVariant(QString()), QStringLiteral("texto")});
    return r;
}

// Runs `paso` on the modal window of type T as soon as the event loop runs.
template <typename T> void enModal(std::function<void(T*)> paso)
{
    // A zero-delay timer fires only once an event loop runs, which here is the loop of the modal
    // window opened right after enModal. So enModal must be called before the code that opens that
    // window, and a failed ASSERT ends only the lambda, not the test.
    QTimer::singleShot(0, [paso] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        paso(w);
    });
}

// Each test starts and ends with the shared state reset, so the lists, gEncontroSN and the filter
// text left by one test never reach the next. Qt's test mode keeps writable standard locations
// apart from the user's.
class Navegador : public ::testing::Test {
protected:
    Navegador()
    {
        estado().reset();
        QStandardPaths::setTestModeEnabled(true);
    }
    ~Navegador() override { estado().reset(); }

    // The protocol over n rows; `paso` drives the browser while it is open.
    void abre(const db::RecordsetPtr& rst, std::function<void(frmBuscaRegistros*)> paso)
    {
        // The step is queued first because prdEntregaResultado shows the browser modally and
        // returns only once it closes. Every step therefore ends with F7, Enter or a pick, or the
        // call does not return.
        enModal<frmBuscaRegistros>(std::move(paso));
        prdEntregaResultado(rst, QStringLiteral("Prueba"));
    }
    static QString valor(const QString& campo)
    {
        // Rebuilds the field list from the shared state on each call and reads one field's value
        // by name, so it sees the lists as the browser left them.
        LectorCampos l;
        l.prdArmaCampos();
        return l.fncValorCampo(campo);
    }
    static QString celda(frmBuscaRegistros* w, int fila, int col)
    {
        return w->grilla()->model()->index(fila, col).data().toString();
    }
    static void tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // Collects the message boxes raised while a test runs; the tests read them through messages()
    // and empty them with clear().
    desktop::ScriptedDesktop desk;
};

} // namespace

TEST_F(Navegador, PagesOf24RowsShow25AndTheCaptionCountsAhead)
{
    struct Caso {
        int filas;
        std::vector<int> paginas; // rows on show on each page
    };
    // Pages advance 24 rows and show up to 25, so each page's first row is the previous page's
    // last. 49 rows give pages starting at rows 1, 25 and 49 that show 25, 25 and 1 rows, while 24
    // rows fit on one page.
    const Caso casos[] = {{24, {24}}, {25, {25, 1}}, {49, {25, 25, 1}}, {10, {10}}};
    for (const Caso& c : casos) {
        const db::RecordsetPtr rst = filas(c.filas);
        std::vector<int> vistas;
        std::vector<QString> primeras;
        QString caption;
        abre(rst, [&](frmBuscaRegistros* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Consulta de Prueba"));
            for (std::size_t p = 0; p < c.paginas.size(); ++p) {
                vistas.push_back(w->grilla()->model()->rowCount());
                primeras.push_back(celda(w, 0, 0));
                // One ">" press per expected page, the last one going past the final page; the
                // caption is read after it.
                w->tbrControles_ButtonClick(QStringLiteral(">"));
            }
            caption = w->windowTitle();
            // Back to the first page, whose first row is Codigo 1, from wherever the loop left the
            // browser.
            w->tbrControles_ButtonClick(QStringLiteral("|<< "));
            EXPECT_EQ(celda(w, 0, 0), QStringLiteral("1"));
            // "<" on the first page changes nothing.
            w->tbrControles_ButtonClick(QStringLiteral("<"));
            EXPECT_EQ(celda(w, 0, 0), QStringLiteral("1"));
            EXPECT_FALSE(w->close()); // no close request gets through while browsing
            // F7 closes the browser without a pick, and the checks after the call read the shared
            // state it left.
            tecla(w->grilla(), Qt::Key_F7);
        });
        EXPECT_EQ(vistas, c.paginas) << c.filas;
        for (std::size_t p = 0; p < primeras.size(); ++p)
            EXPECT_EQ(primeras[p], QString::number(24 * static_cast<int>(p) + 1));
        // With 25 rows the caption after paging names the current record, 25 of 25. With 10 rows
        // the caption stays the bare title even after a ">" press.
        if (c.filas == 25) {
            EXPECT_EQ(caption, QStringLiteral("Consulta de Prueba  -  Registro actual: 25 de 25 registros ."));
        } else if (c.filas == 10) {
            EXPECT_EQ(caption, QStringLiteral("Consulta de Prueba"));
        }
        // F7: nothing picked.
        EXPECT_FALSE(estado().gEncontroSN);
        EXPECT_TRUE(estado().gCampos.isEmpty());
        EXPECT_TRUE(estado().gValores.isEmpty());
    }
}

TEST_F(Navegador, MovingTheRowNeverPicksEnterDoubleClickAndTheSelectorDo)
{
    // Enter after the arrows: the row reached.
    abre(filas(30), [](frmBuscaRegistros* w) {
        // Focus goes to the grid so the key clicks move its current row; two Down presses from row
        // 1 reach row 3.
        w->grilla()->setFocus();
        tecla(w->grilla(), Qt::Key_Down);
        tecla(w->grilla(), Qt::Key_Down);
        EXPECT_TRUE(w->isVisible());
        // Moving the current row changes only the grid, and the selected lists stay empty until a
        // pick.
        EXPECT_TRUE(estado().gCamposSel.isEmpty());
        tecla(w->grilla(), Qt::Key_Return);
    });
    EXPECT_TRUE(estado().gEncontroSN);
    // Row 3 is odd, so its Nota is an empty text and index 5, Nota, of the selected values stays
    // "", whereas row 4's Null reads back as " " below.
    EXPECT_EQ(valor(QStringLiteral("Codigo")), QStringLiteral("3"));
    // Null as one blank, an empty text kept empty.
    EXPECT_EQ(estado().gValoresSel.split(u'~').at(5), QStringLiteral(""));
    EXPECT_EQ(estado().gCampos, QStringLiteral("Codigo~Apellido~Fecha~Importe~Activo~Nota~Largo"));

    abre(filas(30), [](frmBuscaRegistros* w) {
        // The grid's double click on a cell of row 4.
        emit w->grilla()->doubleClicked(w->grilla()->model()->index(3, 1));
    });
    // Index (3, 1) lies in the fourth row, Codigo 4; that row is even, so its Nota is Null, which
    // the reader returns as one blank.
    EXPECT_EQ(valor(QStringLiteral("Codigo")), QStringLiteral("4"));
    EXPECT_EQ(valor(QStringLiteral("Nota")), QStringLiteral(" "));

    abre(filas(30), [](frmBuscaRegistros* w) {
        // The record selector of row 3.
        emit w->grilla()->verticalHeader()->sectionClicked(2);
    });
    // Section 2 of the vertical header is the third row, so the quote in "O'BRIEN 03" survives the
    // pick intact.
    EXPECT_EQ(valor(QStringLiteral("Codigo")), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("Apellido")), QStringLiteral("O'BRIEN 03"));
}

TEST_F(Navegador, EnterWithNoCurrentRowClosesWithNothingFound)
{
    abre(filas(5), [](frmBuscaRegistros* w) {
        // A search that finds nothing leaves the page past its last row.
        enModal<frmBusca>([](frmBusca* d) {
            d->cboColumna->setCurrentIndex(d->cboColumna->findText(QStringLiteral("Apellido")));
            d->txtValor->setText(QStringLiteral("NADIE"));
            // Toolbar button 1 accepts in each dialog these tests drive; in the sort dialog button
            // 2 cancels.
            d->tbrControles_ButtonClick(1);
        });
        // F6 opens the search dialog queued above and runs its search over the page.
        w->tbrControles_ButtonClick(QStringLiteral("F6"));
        EXPECT_TRUE(w->pagina()->eof());
        tecla(w->grilla(), Qt::Key_Return);
    });
    // The typed text appears in the message as a prefix pattern, 'NADIE%', and only this one
    // message is raised before Enter finds no current row and closes the browser.
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].text, QStringLiteral("No existe registro con   Apellido Like 'NADIE%' "));
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Registro inexistente"));
    EXPECT_FALSE(estado().gEncontroSN);
}

TEST_F(Navegador, SearchDialogFindsTheFirstMatchOfThePage)
{
    abre(filas(30), [](frmBuscaRegistros* w) {
        enModal<frmBusca>([](frmBusca* d) {
            // Only bound, visible, searchable columns: the long text is not offered.
            EXPECT_EQ(d->cboColumna->findText(QStringLiteral("Largo")), -1);
            // Accept stays disabled until a column is chosen.
            EXPECT_FALSE(d->aceptar()->isEnabled());
            d->cboColumna->setCurrentIndex(d->cboColumna->findText(QStringLiteral("Apellido")));
            EXPECT_TRUE(d->aceptar()->isEnabled());
            d->txtValor->setText(QStringLiteral("O'BRIEN 08"));
            d->tbrControles_ButtonClick(1);
        });
        w->tbrControles_ButtonClick(QStringLiteral("F6"));
        // Row index 7 is row 8, the page's row whose Apellido is "O'BRIEN 08", and it becomes
        // current.
        EXPECT_EQ(w->grilla()->currentIndex().row(), 7);
        tecla(w->grilla(), Qt::Key_Return);
    });
    EXPECT_EQ(valor(QStringLiteral("Codigo")), QStringLiteral("8"));
    EXPECT_TRUE(desk.messages().empty());
}

TEST_F(Navegador, FilterDialogJoinsConditionsOverTheWholeResult)
{
    const db::RecordsetPtr rst = filas(60);
    abre(rst, [&](frmBuscaRegistros* w) {
        // Apellido starting GARCIA and Fecha from 10/03/2024: rows 12, 17, ... 57.
        enModal<frmFiltro>([](frmFiltro* d) {
            // GARCIA rows are 2, 7, …, 57, and a Fecha from 10/03/2024 keeps rows 10 onward,
            // leaving ten rows. eligeEnlace(2) joins the two conditions with "y", as the report
            // text shows.
            d->eligeColumna(QStringLiteral("Apellido"));
            d->txtvalor->setCurrentText(QStringLiteral("GARCIA"));
            d->eligeEnlace(2);
            d->eligeColumna(QStringLiteral("Fecha"));
            d->cboOperad->setCurrentIndex(d->cboOperad->findText(QStringLiteral(">=")));
            d->txtvalor->setCurrentText(QStringLiteral("10/03/2024"));
            d->tbrControles_ButtonClick(1);
        });
        w->tbrControles_ButtonClick(QStringLiteral("F4"));
        // The filter is set on the recordset itself, so recordCount counts matches over all 60
        // rows, not just the page shown.
        EXPECT_EQ(rst->recordCount(), 10);
        EXPECT_EQ(celda(w, 0, 0), QStringLiteral("12"));
        EXPECT_EQ(estado().gFiltroReporte, QStringLiteral(" Apellido = GARCIA y  Fecha >= 10/03/2024   "));

        // A quote in the value; the filter before is dropped first.
        enModal<frmFiltro>([](frmFiltro* d) {
            d->eligeColumna(QStringLiteral("Apellido"));
            // O'BRIEN rows are 3, 8, …, 58, twelve in all. Twelve rather than a subset of the ten
            // above shows the earlier filter was dropped, and "O'BRIEN" matches as the start of
            // each text.
            d->txtvalor->setCurrentText(QStringLiteral("O'BRIEN"));
            d->tbrControles_ButtonClick(1);
        });
        w->tbrControles_ButtonClick(QStringLiteral("F4"));
        EXPECT_EQ(rst->recordCount(), 12);
        EXPECT_EQ(celda(w, 0, 1), QStringLiteral("O'BRIEN 03"));

        // Nothing matches: no page, the grid keeps what it showed.
        enModal<frmFiltro>([](frmFiltro* d) {
            d->eligeColumna(QStringLiteral("Codigo"));
            d->cboOperad->setCurrentIndex(d->cboOperad->findText(QStringLiteral(">")));
            d->txtvalor->setCurrentText(QStringLiteral("1000"));
            d->tbrControles_ButtonClick(1);
        });
        w->tbrControles_ButtonClick(QStringLiteral("F4"));
        // The recordset is left empty while the grid keeps its last page.
        EXPECT_EQ(rst->recordCount(), 0);
        EXPECT_EQ(celda(w, 0, 1), QStringLiteral("O'BRIEN 03"));

        // F5 brings every row back.
        tecla(w->grilla(), Qt::Key_F5);
        // All 60 rows return and the report's filter text is cleared.
        EXPECT_EQ(rst->recordCount(), 60);
        EXPECT_TRUE(estado().gFiltroReporte.isEmpty());
        tecla(w->grilla(), Qt::Key_F7);
    });
    EXPECT_FALSE(estado().gEncontroSN);
}

TEST_F(Navegador, TypedCriteriaCannotEscapeTheirQuotes)
{
    // Each text stays one value: nothing matches, or (a wildcard inside a Like pattern, a number
    // column's value that is no number) the criteria are refused and the operator reads why, with
    // every row back.
    struct Caso {
        const char* columna;
        const char* texto;
        int filas;
        const char* rechazo;
    };
    // The first two texts are each matched whole against Apellido and match no row. The third
    // holds a wildcard and is refused with error 3001. The fourth is no number for Codigo and is
    // refused with error 13. "7" shows a plain number still matches its one row.
    const Caso casos[] = {{"Apellido", "x' or Codigo > '0", 0, nullptr},
                          {"Apellido", "' or 1=1 --", 0, nullptr},
                          {"Apellido", "x%' or Apellido like '%", 30, "Error:3001 "},
                          {"Codigo", "1 or Codigo > 0", 30, "Error:13 "},
                          {"Codigo", "7", 1, nullptr}};
    const db::RecordsetPtr rst = filas(30);
    abre(rst, [&](frmBuscaRegistros* w) {
        for (const Caso& c : casos) {
            // Messages are cleared for each case, so each case's count of one or zero is its own.
            desk.clear();
            enModal<frmFiltro>([&c](frmFiltro* d) {
                d->eligeColumna(QString::fromLatin1(c.columna));
                d->txtvalor->setCurrentText(QString::fromUtf8(c.texto));
                d->tbrControles_ButtonClick(1);
            });
            // Each F4 applies the new criteria in place of the last ones, so after a refusal
            // recordCount is back to all 30 rows.
            w->tbrControles_ButtonClick(QStringLiteral("F4"));
            EXPECT_EQ(rst->recordCount(), c.filas) << c.texto;
            ASSERT_EQ(desk.messages().size(), c.rechazo ? 1u : 0u) << c.texto;
            if (c.rechazo) {
                EXPECT_TRUE(desk.messages()[0].text.startsWith(QString::fromLatin1(c.rechazo)))
                    << qPrintable(desk.messages()[0].text);
            }
        }
        tecla(w->grilla(), Qt::Key_F7);
    });
}

TEST_F(Navegador, QuickFiltersAccumulateOnThePageUntilPaging)
{
    abre(filas(60), [](frmBuscaRegistros* w) {
        // Cell (4, 4) is row 5's Activo, false since 5 is odd. The quick filter on column 4 keeps
        // the page's rows with that value, which among rows 1 to 25 are the 13 odd ones.
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(4, 4)); // Activo false (row 5)
        w->dbgACuotas_ButtonClick(4);
        EXPECT_EQ(w->grilla()->model()->rowCount(), 13);
        // The first remaining row is row 1, "ZUBELDIA 01", and filtering on its Apellido on top of
        // the Activo filter leaves that one row.
        w->grilla()->setCurrentIndex(w->grilla()->model()->index(0, 1));
        w->dbgACuotas_ButtonClick(1);
        EXPECT_EQ(w->grilla()->model()->rowCount(), 1);
        w->tbrControles_ButtonClick(QStringLiteral(">"));
        // The next page drops both quick filters and shows a full 25 rows.
        EXPECT_EQ(w->grilla()->model()->rowCount(), 25);
        tecla(w->grilla(), Qt::Key_F7);
    });
}

TEST_F(Navegador, SortDialogAndHeaderClickOrderThePage)
{
    abre(filas(30), [](frmBuscaRegistros* w) {
        enModal<frmClasif>([](frmClasif* d) {
            EXPECT_TRUE(d->lstColumna->findItems(QStringLiteral("Largo"), Qt::MatchExactly).isEmpty());
            // With Largo left out, row 4 of the column list is Activo, after Codigo, Apellido,
            // Fecha and Importe.
            d->lstColumna->setCurrentRow(4); // Activo
            d->cmdSelec_Click(0);
            d->cmdSelec_Click(0); // chosen once
            d->lstColumna->setCurrentRow(0); // Codigo
            d->cmdSelec_Click(0);
            // Double-clicking row 1 of the order list makes the last chosen column, Codigo,
            // descending.
            d->lstOrden->setCurrentRow(1);
            d->lstOrden_DblClick();
            EXPECT_EQ(d->lstClasif->count(), 2);
            d->tbrControles_ButtonClick(1);
        });
        tecla(w->grilla(), Qt::Key_F3);
        EXPECT_EQ(w->pagina()->sort(), QStringLiteral("Activo, Codigo desc"));
        // Rows 1 to 25 split by Activo, false first. The 13 odd codes run descending from 25 at
        // index 0 down to 1 at index 12, and the even ones follow from 24 at index 13.
        EXPECT_EQ(celda(w, 0, 0), QStringLiteral("25"));
        EXPECT_EQ(celda(w, 12, 0), QStringLiteral("1"));
        EXPECT_EQ(celda(w, 13, 0), QStringLiteral("24"));

        // A header click replaces the dialog's order with that one column ascending, and the
        // column name is kept in gDatosGrilla[4].
        w->dbgACuotas_HeadClick(1);
        EXPECT_EQ(w->pagina()->sort(), QStringLiteral("Apellido"));
        // "GARCIA 02" sorts first among the page's surnames, ahead of LOPEZ, O'BRIEN, PEREZ and
        // ZUBELDIA.
        EXPECT_EQ(celda(w, 0, 1), QStringLiteral("GARCIA 02"));
        EXPECT_EQ(estado().gDatosGrilla[4], QStringLiteral("Apellido"));

        // F3 after a header click opens with that column chosen; cancel leaves the order.
        enModal<frmClasif>([](frmClasif* d) {
            ASSERT_EQ(d->lstClasif->count(), 1);
            EXPECT_EQ(d->lstClasif->item(0)->text(), QStringLiteral("Apellido"));
            // Button 2 cancels, so the header's order stays.
            d->tbrControles_ButtonClick(2);
        });
        tecla(w->grilla(), Qt::Key_F3);
        EXPECT_EQ(w->pagina()->sort(), QStringLiteral("Apellido"));
        tecla(w->grilla(), Qt::Key_F7);
    });
}

TEST_F(Navegador, ZoomTogglesBackToTheSameWidths)
{
    abre(filas(30), [](frmBuscaRegistros* w) {
        std::vector<int> antes;
        // The widths of all seven columns are kept to compare against after the second F8.
        for (int c = 0; c < 7; ++c)
            antes.push_back(w->grilla()->columnWidth(c));
        tecla(w->grilla(), Qt::Key_F8);
        EXPECT_TRUE(w->grilla()->font().bold());
        // F8 sets a bold font and widens the columns; the second press restores both exactly.
        EXPECT_GT(w->grilla()->columnWidth(0), antes[0]);
        tecla(w->grilla(), Qt::Key_F8);
        EXPECT_FALSE(w->grilla()->font().bold());
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(w->grilla()->columnWidth(c), antes[static_cast<std::size_t>(c)]);
        tecla(w->grilla(), Qt::Key_F9); // the print button is hidden: nothing
        EXPECT_TRUE(w->isVisible());
        tecla(w->grilla(), Qt::Key_F7);
    });
}
