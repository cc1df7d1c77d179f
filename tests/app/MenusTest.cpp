// The program as an operator meets it: every entry of the main window's menus and toolbar, with
// the windows the program registers, on the demo database.
#include "ambulatory/frmUrgencia.h"
#include "app/Programa.h"
#include "platform/desktop/LargoMaximo.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "refdb/Secretos.h"
#include "remote/frmAdjuntos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>

using namespace q;

namespace {

// The captions fixed for the windows; a list window's caption ends with the class it is opened for.
const std::map<QString, QString> kCaptions = {
    {QStringLiteral("frmAutPrac"), QStringLiteral("Ambulatorias")},
    {QStringLiteral("frmTramos"), QStringLiteral("Iapos: Consulta Bonos y Normas")},
    {QStringLiteral("frmReimpOrd"), QStringLiteral("Reimpresión de Ordenes")},
    {QStringLiteral("frmAutRea"), QStringLiteral("Informe de Autorizaciones Realizadas")},
    {QStringLiteral("frmAutPendSinRes"), QStringLiteral("Listado de Autorizaciones Pendientes Sin Resolver")},
    {QStringLiteral("frmAutPendRes"), QStringLiteral("Listado de Autorizaciones Pendientes Resueltas")},
    {QStringLiteral("frmAutAnulada"), QStringLiteral("Listado de Autorizaciones Anuladas")},
    {QStringLiteral("rfrmCargado"), QStringLiteral("Informe de Autorizaciones Ingresadas")},
};

struct Entrada {
    QAction* accion;
    QString camino; // the menus' titles and the entry's text, or the button's tooltip
};

QString sinAcceso(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// Every entry an operator can reach, in the order of the menus, then the toolbar's buttons.
void recorre(QMenu* menu, const QString& camino, std::vector<Entrada>& res)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString aqui = camino + QStringLiteral(" > ") + sinAcceso(a->text());
        if (a->menu())
            recorre(a->menu(), aqui, res);
        else
            res.push_back({a, aqui});
    }
}

std::vector<Entrada> entradas(mmain00& m)
{
    std::vector<Entrada> res;
    for (QAction* a : m.menuBar()->actions())
        if (a->isVisible() && a->menu())
            recorre(a->menu(), sinAcceso(a->text()), res);
    for (QAction* a : m.Toolbar1->actions())
        if (!a->isSeparator() && a->isVisible())
            res.push_back({a, QStringLiteral("barra > ") + a->toolTip()});
    return res;
}

class Programa : public ::testing::Test {
protected:
    Programa()
    {
        refdb::escribirSecretos(home.path());
        testsupport::apuntaServiciosA(peer);
        estado().gDirTemp = home.path() + u'/';
        estado().gFechaServidor = testsupport::BaseDemo::fechaServidor();
        EXPECT_EQ(fncLogin(1001, QStringLiteral("demo")), LoginAceptado);
        prdCargaOperadorLogin();
        prdCargaObrasSociales();
        preparaPrograma(); // the windows the program registers
        principal = std::make_unique<mmain00>();
        principal->show();
    }
    ~Programa() override
    {
        principal.reset();
        estado().reset();
    }

    testsupport::TempHome home;
    testsupport::BaseDemo base;
    testsupport::PeerFalso peer;
    desktop::ScriptedDesktop desk;
    std::unique_ptr<mmain00> principal;
};

TEST_F(Programa, EveryEntryOpensItsWindowOrSaysWhy)
{
    const std::vector<Entrada> todas = entradas(*principal);
    ASSERT_FALSE(todas.empty());
    for (const Entrada& e : todas) {
        SCOPED_TRACE(e.camino.toStdString());
        QAction* a = e.accion;
        if (!a->isEnabled()) {
            // A disabled entry tells the operator why.
            EXPECT_NE(a->toolTip(), sinAcceso(a->text()));
            EXPECT_FALSE(a->toolTip().isEmpty());
            continue;
        }
        principal->prdCierraForms();
        desk.clear();
        const QString nombre = a->objectName();
        if (nombre == QLatin1String("mnuParametros(6)"))
            desk.printer(QString()); // the printer dialog, cancelled
        else if (nombre == QLatin1String("mnuParametros(7)"))
            desk.answer(desktop::vbCancel); // "Sale del Sistema", declined
        try {
            // The report submenus close the work windows as they open.
            if (auto* sub = qobject_cast<QMenu*>(a->parent()))
                emit sub->aboutToShow();
            a->trigger();
        } catch (const desktop::UnscriptedDialog& d) {
            ADD_FAILURE() << "unanswered: " << d.what.toStdString();
            continue;
        }
        for (const desktop::Message& m : desk.messages())
            EXPECT_TRUE(m.icon == desktop::Icon::Information || m.icon == desktop::Icon::None)
                << m.text.toStdString();

        const QList<QWidget*> abiertas = principal->ventanasAbiertas();
        if (abiertas.isEmpty()) {
            // Nothing opened: a message says why (or the entry was its own dialog).
            if (nombre.startsWith(QLatin1String("mnuParametros")))
                EXPECT_TRUE(principal->isVisible());
            else
                EXPECT_EQ(desk.messages().size(), 1u);
            continue;
        }
        ASSERT_EQ(abiertas.size(), 1);
        QWidget* w = abiertas.front();
        QString caption = w->windowTitle();
        EXPECT_FALSE(caption.isEmpty()) << w->objectName().toStdString();
        if (w->property("ClaseConsumo").isValid()) {
            const bool internacion = e.camino.contains(QLatin1String("Intern"));
            EXPECT_EQ(w->property("ClaseConsumo").toInt(), internacion ? 1 : 0);
            const QString clase =
                internacion ? QStringLiteral("-Internaciones") : QStringLiteral("-Ambulatorias");
            EXPECT_TRUE(caption.endsWith(clase)) << caption.toStdString();
            caption.chop(clase.size());
        }
        if (const auto it = kCaptions.find(w->objectName()); it != kCaptions.end()) {
            EXPECT_EQ(caption.toStdString(), it->second.toStdString());
        }

        desk.clear();
        auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(marco, nullptr);
        try {
            EXPECT_TRUE(marco->close());
        } catch (const desktop::UnscriptedDialog& d) {
            ADD_FAILURE() << "unanswered on closing: " << d.what.toStdString();
        }
        EXPECT_TRUE(principal->ventanasAbiertas().isEmpty());
        EXPECT_TRUE(desk.messages().empty());
    }
    EXPECT_EQ(desk.unused(), 0u);
}

// What an operator types in a box that is stored fits its column: a text column takes so many
// characters, an integer column numbers up to its range's end, and a longer text or a larger number
// would make the server refuse the whole order. Every box shown of every window and dialog whose Tag
// binds it to such a column of the reference schema takes at most that many characters, or that
// many digits as the column's range holds whatever they are (a text box without a limit takes 32767).
TEST_F(Programa, EveryStoredBoxTakesNoMoreThanItsColumnHolds)
{
    // The declared type of a table's column, in the insurer or the main catalog; empty when the Tag
    // names no such column.
    const auto tipo = [&](const QString& tabla, const QString& columna) {
        for (const char* catalogo : {"bdOS40", "bdSalud"}) {
            const QString t = base.valor(QString::fromLatin1(catalogo),
                                         QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE "
                                                        "lower(name) = lower('%2')")
                                             .arg(tabla, columna))
                                  .toString()
                                  .trimmed()
                                  .toLower();
            if (!t.isEmpty())
                return t;
        }
        return QString();
    };
    // The characters a column takes: a text column its width, an integer column the digits that
    // always fit its range (9 of int's 2147483647); 0 for any other column.
    const auto cabe = [](const QString& t) {
        static const QRegularExpression texto(QStringLiteral("^n?(?:var)?char\\((\\d+)\\)"));
        if (const auto m = texto.match(t); m.hasMatch())
            return m.captured(1).toInt();
        static const std::map<QString, int> enteros = {
            {QStringLiteral("int"), 9}, {QStringLiteral("smallint"), 4}, {QStringLiteral("tinyint"), 2}};
        const auto it = enteros.find(t);
        return it == enteros.end() ? 0 : it->second;
    };
    // Search boxes: what is typed there (a code or part of a name) is looked up, and what the window
    // stores is the code found, or the document of the beneficiary found; insurer 6's number, stored
    // as typed, is refused at its look-up when the column cannot hold it (insurer 23 stores nothing).
    const QStringList busquedas = {QStringLiteral("frmAutPrac Consumo;Json;.Cod_Practica"),
                                   QStringLiteral("frmAutInt Consumo;.Cod_Practica"),
                                   QStringLiteral("frmAutPrac Consumo;.Nro_Documento"),
                                   QStringLiteral("frmAutInt Consumo;.Nro_Documento"),
                                   QStringLiteral("frmAutPrac Consumo;.Cod_MedEfec"),
                                   QStringLiteral("frmAutInt Consumo;.Cod_MedEfec"),
                                   QStringLiteral("frmAutPrac Consumo;.Cod_MedPres"),
                                   QStringLiteral("frmAutInt Consumo;.Cod_MedPres"),
                                   QStringLiteral("frmAutPrac Consumo;.ID_TDiagnostico"),
                                   QStringLiteral("frmAutInt Consumo;.ID_TDiagnostico"),
                                   QStringLiteral("frmAutInt Consumo;.Cod_Plan"),
                                   QStringLiteral("frmAutInt Consumo;.TipoInterna"),
                                   QStringLiteral("frmAutInt Consumo;.Piso")};
    // Report filters: the period lists' end date carries the order's type column in its Tag and is
    // never stored.
    const auto filtro = [](const QString& nombre, const QString& tag) {
        return nombre != QLatin1String("frmAutPrac") && nombre != QLatin1String("frmAutInt") &&
               tag == QLatin1String("Consumo;.TipoConsumo");
    };
    int revisadas = 0;
    int numericas = 0;
    const auto revisa = [&](QWidget* ventana, const QString& nombre) {
        for (QLineEdit* caja : ventana->findChildren<QLineEdit*>()) {
            const QString tag = caja->property("Tag").toString();
            const qsizetype punto = tag.lastIndexOf(u'.');
            if (punto < 0 || !caja->isVisibleTo(ventana) || caja->isReadOnly() ||
                busquedas.contains(nombre + u' ' + tag) || filtro(nombre, tag))
                continue;
            const QString columna = tag.mid(punto + 1);
            for (const QString& tabla : tag.left(punto).split(u';', Qt::SkipEmptyParts)) {
                const QString t = tipo(tabla, columna);
                const int n = cabe(t);
                if (n == 0)
                    continue;
                ++revisadas;
                if (!t.contains(u'('))
                    ++numericas;
                const int limite =
                    desktop::largoMaximo(caja) > 0 ? desktop::largoMaximo(caja) : caja->maxLength();
                EXPECT_LE(limite, n) << nombre.toStdString() << " " << tag.toStdString() << " "
                                     << t.toStdString();
            }
        }
    };
    for (const char* nombre : {"frmAutPrac", "frmAutInt", "frmCierraInternacion", "frmEmiteInt",
                               "frmReimpOrd", "frmTramos", "frmValidaTramos", "frmAutRea", "frmAutPendSinRes",
                               "frmAutPendRes", "frmAutAnulada", "frmPerAutRea", "rfrmCargado"}) {
        QWidget* w = principal->muestraVentana(QString::fromLatin1(nombre));
        ASSERT_NE(w, nullptr) << nombre;
        revisa(w, QString::fromLatin1(nombre));
        principal->prdCierraForms();
    }
    frmUrgencia urgencia;
    urgencia.show();
    revisa(&urgencia, QStringLiteral("frmUrgencia"));
    urgencia.close();
    frmAdjuntos adjuntos;
    adjuntos.setAdjuntaNuevoSN(true);
    adjuntos.show();
    revisa(&adjuntos, QStringLiteral("frmAdjuntos"));
    adjuntos.close();
    EXPECT_GE(revisadas, 5); // the observations, the diagnoses, the voucher ...
    EXPECT_GE(numericas, 1); // the line's quantity
}

} // namespace
