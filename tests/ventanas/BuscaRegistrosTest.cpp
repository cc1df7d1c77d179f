// The record browser as the operator meets it: the row the grid highlights is the row Enter picks,
// a filter that matches nothing says so, the dialogs' keys work from their value box, the sort
// dialog applies the sort on every closing and works by keyboard, a page shows its rows whole, and the
// toolbar and columns can be read.
#include "search/frmBuscaRegistros.h"

#include "platform/desktop/ScriptedDesktop.h"
#include "startup/Estado.h"
#include "support/Pantalla.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// 30 rows: Codigo 1..30, Clave a twelve-digit key in a ten-wide text field, Apellido.
db::RecordsetPtr filas()
{
    auto r = std::make_shared<db::Recordset>();
    r->appendField(QStringLiteral("Codigo"), db::adInteger);
    r->appendField(QStringLiteral("Clave"), db::adVarChar, 10);
    r->appendField(QStringLiteral("Apellido"), db::adVarChar, 30);
    for (int i = 1; i <= 30; ++i)
        r->appendRow({i, QStringLiteral("9313370000%1").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("APELLIDO %1").arg(i)});
    return r;
}

class Navegador : public ::testing::Test {
protected:
    Navegador()
    {
        q::estado().reset();
        q::estado().gSeparadorSel = QStringLiteral("~");
        w.NameTable = QStringLiteral("Prueba");
        w.rst = filas();
    }
    ~Navegador() override { q::estado().reset(); }

    // Opens the browser and runs `pasos` once it is shown and active; it stays open until they close it.
    void abre(const std::function<void()>& pasos)
    {
        QTimer::singleShot(0, &w, [&] {
            ASSERT_TRUE(pantalla::espera([&] { return w.isActiveWindow(); }));
            pasos();
        });
        w.mostrar();
    }
    // Runs `pasos` on the next modal dialog over the browser once it is active.
    void enDialogo(const std::function<void(QWidget*)>& pasos)
    {
        auto* reloj = new QTimer(&w);
        QObject::connect(reloj, &QTimer::timeout, &w, [this, reloj, pasos] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d == &w || !d->isActiveWindow())
                return;
            reloj->deleteLater();
            reloj->stop();
            pasos(d);
        });
        reloj->start(20);
    }
    // Column, operator and value as the operator gives them from the keyboard in the search and filter
    // dialogs: Down picks the first column (and its release moves on), Tab reaches the value box.
    static void condicion(const QString& valor)
    {
        pantalla::teclas(QStringLiteral("Down"));
        pantalla::teclas(QStringLiteral("Tab"));
        pantalla::escribe(valor);
        pantalla::teclas(QStringLiteral("F2"));
    }
    int filaResaltada() const
    {
        const QModelIndexList filas = w.grilla()->selectionModel()->selectedRows();
        return filas.size() == 1 ? filas.front().row() : -1;
    }

    desktop::ScriptedDesktop desk;
    q::frmBuscaRegistros w;
};

TEST_F(Navegador, AfterASearchTheGridHighlightsTheRowEnterPicksOrNoneWhenNothingWasFound)
{
    struct Caso {
        const char* valor;
        int resaltada;       // -1: none
        const char* elegida; // the values picked start so; empty: nothing picked
        std::size_t mensajes;
    };
    const Caso casos[] = {{"7", 6, "7~", 0}, {"999", -1, "", 1}};
    for (const Caso& c : casos) {
        q::estado().gValoresSel.clear();
        desk.clear();
        w.rst = filas();
        int resaltada = -2;
        abre([&] {
            enDialogo([&c](QWidget*) { condicion(QString::fromLatin1(c.valor)); });
            pantalla::teclas(QStringLiteral("F6"));
            ASSERT_TRUE(pantalla::espera([&] { return QApplication::activeModalWidget() == &w; }));
            pantalla::asienta();
            resaltada = filaResaltada();
            pantalla::teclas(QStringLiteral("Return"));
        });
        EXPECT_EQ(resaltada, c.resaltada) << c.valor;
        if (*c.elegida) {
            EXPECT_TRUE(q::estado().gValoresSel.startsWith(QString::fromLatin1(c.elegida)))
                << c.valor << " " << q::estado().gValoresSel.toStdString();
        } else {
            EXPECT_TRUE(q::estado().gValoresSel.isEmpty()) << c.valor;
        }
        ASSERT_EQ(desk.messages().size(), c.mensajes) << c.valor;
    }
}

// The menu opened with the mouse and left with Escape gives the keyboard back to the grid at once,
// and the browser, kept and shown again, has it on the grid in the next showing too.
TEST_F(Navegador, AfterTheMenuWasLeftWithEscapeTheNextShowingHasTheKeyboardOnTheGrid)
{
    QWidget* focoTrasEsc = nullptr;
    int filaTrasEsc = -2, filaTrasBajar = -2;
    abre([&] {
        auto* barra = w.findChild<QMenuBar*>();
        ASSERT_NE(barra, nullptr);
        pantalla::clic(barra, barra->actionGeometry(barra->actions().front()).center());
        ASSERT_TRUE(pantalla::espera([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        pantalla::teclas(QStringLiteral("Escape"));
        ASSERT_TRUE(pantalla::espera([] { return !QApplication::activePopupWidget(); }));
        focoTrasEsc = QApplication::focusWidget();
        filaTrasEsc = w.grilla()->currentIndex().row();
        pantalla::teclas(QStringLiteral("Down"));
        filaTrasBajar = w.grilla()->currentIndex().row();
        pantalla::teclas(QStringLiteral("F7"));
    });
    EXPECT_EQ(focoTrasEsc, w.grilla()) << (focoTrasEsc ? focoTrasEsc->metaObject()->className() : "none");
    EXPECT_NE(filaTrasBajar, filaTrasEsc);
    q::estado().gValoresSel.clear();
    QWidget* foco = nullptr;
    int antes = -2, despues = -2;
    abre([&] {
        pantalla::asienta();
        foco = QApplication::focusWidget();
        antes = w.grilla()->currentIndex().row();
        pantalla::teclas(QStringLiteral("Down"));
        despues = w.grilla()->currentIndex().row();
        pantalla::teclas(QStringLiteral("Return"));
        if (w.isVisible())
            pantalla::teclas(QStringLiteral("F7"));
    });
    EXPECT_EQ(foco, w.grilla()) << (foco ? foco->metaObject()->className() : "none");
    EXPECT_NE(despues, antes);
    EXPECT_FALSE(q::estado().gValoresSel.isEmpty());
}

TEST_F(Navegador, AFilterThatMatchesNothingSaysSoAndEnterPicksNothing)
{
    int filasVistas = -1;
    abre([&] {
        enDialogo([](QWidget*) { condicion(QStringLiteral("999")); });
        pantalla::teclas(QStringLiteral("F4"));
        ASSERT_TRUE(pantalla::espera([&] { return QApplication::activeModalWidget() == &w; }));
        filasVistas = w.grilla()->model()->rowCount();
        pantalla::teclas(QStringLiteral("Return"));
    });
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages()[0].title, QStringLiteral("Registro inexistente"));
    EXPECT_TRUE(desk.messages()[0].text.startsWith(QStringLiteral("No existe registro con ")));
    EXPECT_EQ(filasVistas, 0);
    EXPECT_TRUE(q::estado().gCamposSel.isEmpty());
}

// Every closing of the sort dialog builds and applies the sort chosen; only "F5 - Cancela" drops it.
TEST_F(Navegador, EveryClosingOfTheSortDialogButCancelAppliesTheSortChosen)
{
    const struct {
        const char* tecla;
        const char* orden;
    } casos[] = {{"alt+F4", "Codigo desc"}, {"Escape", "Codigo desc"}, {"F2", "Codigo desc"}, {"F5", ""}};
    for (const auto& c : casos) {
        w.rst = filas();
        QString orden = QStringLiteral("?");
        abre([&] {
            enDialogo([&c](QWidget* d) {
                auto* columnas = d->findChildren<QListWidget*>().at(0);
                pantalla::dobleClic(columnas->viewport(),
                                    columnas->visualItemRect(columnas->item(0)).center());
                auto* sentido = d->findChildren<QListWidget*>().at(2);
                ASSERT_TRUE(pantalla::espera([&] { return sentido->count() == 1; }));
                pantalla::dobleClic(sentido->viewport(), sentido->visualItemRect(sentido->item(0)).center());
                pantalla::asienta();
                pantalla::teclas(QString::fromLatin1(c.tecla)); // alt+F4: the window manager's close
            });
            pantalla::teclas(QStringLiteral("F3"));
            ASSERT_TRUE(pantalla::espera([&] { return QApplication::activeModalWidget() == &w; }));
            orden = w.pagina()->sort();
            w.prdTermina();
        });
        EXPECT_EQ(orden, QString::fromLatin1(c.orden)) << c.tecla;
    }
}

// By keyboard: the letters typed pick the column, Down goes on to ">" without moving the pick, and
// Space presses it.
TEST_F(Navegador, TheSortDialogSortsByTheColumnTypedAndChosenByKeyboard)
{
    QString orden;
    abre([&] {
        enDialogo([](QWidget* d) {
            auto* columnas = d->findChildren<QListWidget*>().at(0);
            ASSERT_TRUE(pantalla::espera([&] { return columnas->hasFocus(); }));
            pantalla::escribe(QStringLiteral("cl"));
            pantalla::teclas(QStringLiteral("Down"));
            pantalla::teclas(QStringLiteral("space"));
            // One control a press, also from a button.
            pantalla::teclas(QStringLiteral("Down"));
            EXPECT_TRUE(pantalla::espera([&] {
                return QApplication::focusWidget() && QApplication::focusWidget()->property("text") == ">>";
            }));
            pantalla::asienta();
            pantalla::teclas(QStringLiteral("F2"));
        });
        pantalla::teclas(QStringLiteral("F3"));
        ASSERT_TRUE(pantalla::espera([&] { return QApplication::activeModalWidget() == &w; }));
        orden = w.pagina()->sort();
        w.prdTermina();
    });
    EXPECT_EQ(orden, QStringLiteral("Clave"));
}

// A page of 25 rows shows every row whole, with no scroll bar.
TEST_F(Navegador, APageShowsItsRowsWhole)
{
    int filas = 0;
    bool barra = true;
    int fondo = 0, alto = 0;
    abre([&] {
        pantalla::asienta();
        QTableView* g = w.grilla();
        filas = g->model()->rowCount();
        barra = g->verticalScrollBar()->isVisible();
        fondo = g->visualRect(g->model()->index(filas - 1, 0)).bottom();
        alto = g->viewport()->height();
        w.prdTermina();
    });
    EXPECT_EQ(filas, 25);
    EXPECT_FALSE(barra);
    EXPECT_LT(fondo, alto);
}

// WCAG's contrast of two colours.
double contraste(const QColor& a, const QColor& b)
{
    const auto luz = [](const QColor& c) {
        const auto canal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double x = luz(a), y = luz(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST_F(Navegador, TheToolbarCanBeReadAndTheColumnsShowTheirValuesWhole)
{
    abre([&] {
        auto* barra = w.findChild<QToolBar*>(QStringLiteral("tbrControles"));
        ASSERT_NE(barra, nullptr);
        const QImage imagen = pantalla::captura(barra);
        const QColor fondo = imagen.pixelColor(imagen.width() - 3, imagen.height() / 2);
        EXPECT_GE(contraste(fondo, barra->palette().color(QPalette::ButtonText)), 4.5)
            << fondo.name().toStdString();
        for (QAction* a : barra->actions()) {
            if (!a->isSeparator() && a->isVisible()) {
                EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
            }
        }
        const QFontMetrics fm(w.grilla()->font());
        EXPECT_GE(w.grilla()->columnWidth(1), fm.horizontalAdvance(QStringLiteral("931337000030")) + 4);
        w.prdTermina();
    });
}

} // namespace
