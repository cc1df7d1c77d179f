// Two work windows on two insurers, the second chosen after the first: every handler of the first
// (each of its buttons, its insurer combo, a tick and a click on each of its lists) reads and writes
// its own insurer's database only, never the one the other window chose last.
#include "app/Programa.h"
#include "platform/db/StatementObserver.h"
#include "platform/desktop/Desktop.h"
#include "refdb/Secretos.h"
#include "startup/Estado.h"
#include "startup/Login.h"
#include "startup/ObraSocial.h"
#include "startup/mmain00.h"
#include "support/BaseDemo.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"
#include "ui/ListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <set>

using namespace q;

namespace {

constexpr int kPropia = 20; // the window under test (the demo orders of the lists are its)
constexpr int kAjena = 40;  // the other window, chosen after

// Answers every box with the button that goes on (Yes, OK, Ignore) or else the one that leaves
// (Cancel, No), cancels pickers and input boxes, and counts what it was asked.
class Consentidor : public desktop::Backend {
public:
    Consentidor() : previo_(desktop::install(this)) {}
    ~Consentidor() override { desktop::install(previo_); }
    Consentidor(const Consentidor&) = delete;
    Consentidor& operator=(const Consentidor&) = delete;

    desktop::Answer messageBox(const desktop::Message& m) override
    {
        ++cajas;
        const std::vector<desktop::Answer> botones = desktop::offered(m.buttons);
        for (const desktop::Answer a :
             {desktop::vbYes, desktop::vbOK, desktop::vbIgnore, desktop::vbCancel, desktop::vbNo})
            if (std::find(botones.begin(), botones.end(), a) != botones.end())
                return a;
        return botones.front();
    }
    QString pickFile(const QString&, const QString&, bool, const QString&) override { return {}; }
    QString pickPrinter() override { return {}; }
    bool openDocument(const QString&) override { return true; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }

    int cajas = 0;

private:
    desktop::Backend* previo_;
};

struct Entrada {
    QAction* accion;
    QString camino;
};

void recorre(QMenu* menu, const QString& camino, std::vector<Entrada>& res)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString aqui = camino + QStringLiteral(" > ") + a->text().remove(u'&');
        if (a->menu())
            recorre(a->menu(), aqui, res);
        else if (a->isEnabled())
            res.push_back({a, aqui});
    }
}

class UnaObraSocial : public ::testing::Test {
protected:
    UnaObraSocial()
    {
        refdb::escribirSecretos(home.path());
        testsupport::apuntaServiciosA(peer, 2);
        estado().gDirTemp = home.path() + u'/';
        estado().gFechaServidor = testsupport::BaseDemo::fechaServidor();
        EXPECT_EQ(fncLogin(1001, QStringLiteral("demo")), LoginAceptado);
        prdCargaOperadorLogin();
        prdCargaObrasSociales();
        preparaPrograma();
        principal = std::make_unique<mmain00>();
        principal->show();
        // A dialog a handler opens (a look-up's browser, the attachments, a notice) is dismissed at
        // once, and so is any work window the handler opens besides the two.
        QObject::connect(&despeja_, &QTimer::timeout, [this] {
            // done(), not reject(): the record browser refuses to be dismissed without a pick.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(QDialog::Rejected);
            for (QWidget* w : principal->ventanasAbiertas())
                if (w != propia_ && w != ajena_)
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                        sub->close();
        });
        despeja_.start(20);
        db::setStatementObserver([this](const QString& base, const QString&) {
            if (base.contains(QStringLiteral("bdOS%1").arg(kAjena)))
                ++ajenas_;
        });
    }
    ~UnaObraSocial() override
    {
        despeja_.stop();
        principal.reset();
        estado().reset(); // ends the kept readers, which call the observer from their threads
        db::setStatementObserver({});
    }

    // The entries of the menu that opens the work windows (not the printer, help or exit ones).
    std::vector<Entrada> entradas()
    {
        std::vector<Entrada> res;
        for (QAction* a : principal->menuBar()->actions())
            if (a->isVisible() && a->menu() && a->text().remove(u'&') == QLatin1String("Sistemas"))
                recorre(a->menu(), a->text().remove(u'&'), res);
        return res;
    }

    // Opens the entry's window (the only one the main window has then open) or null.
    QWidget* abre(const Entrada& e)
    {
        const QList<QWidget*> antes = principal->ventanasAbiertas();
        e.accion->trigger();
        for (QWidget* w : principal->ventanasAbiertas())
            if (!antes.contains(w) || w == propia_)
                if (w->findChild<QComboBox*>(QStringLiteral("CboOS")))
                    return w;
        return nullptr;
    }

    static bool elige(QWidget* w, int codigo)
    {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("CboOS"));
        const int i = combo ? combo->findData(codigo) : -1;
        if (i < 0 || !combo->isEnabled())
            return false;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        return true;
    }

    testsupport::TempHome home;
    testsupport::BaseDemo base;
    testsupport::PeerFalso peer;
    Consentidor desk;
    std::unique_ptr<mmain00> principal;
    QPointer<QWidget> propia_;
    QPointer<QWidget> ajena_;
    QTimer despeja_;
    std::atomic<int> ajenas_ = 0; // the look-ups count it from their readers' threads
};

// What the operator can set off in a window: each enabled button, its lists' first rows (a tick
// and a click), in a fixed order.
struct Accion {
    QString nombre;
    std::function<void()> hace;
};

std::vector<Accion> acciones(QWidget* w)
{
    std::vector<Accion> res;
    int n = 0;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        ++n;
        const QString nombre = QStringLiteral("botón %1 «%2»").arg(n).arg(b->text().remove(u'&'));
        const QPointer<QAbstractButton> p(b);
        res.push_back({nombre, [p] {
                           if (p && p->isVisible() && p->isEnabled())
                               p->click();
                       }});
    }
    // A list gets its rows first from the window's "Buscar", when it has one.
    QPointer<QAbstractButton> busca;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == QLatin1String("Buscar"))
            busca = b;
    n = 0;
    for (ListView* l : w->findChildren<ListView*>()) {
        ++n;
        const QPointer<ListView> p(l);
        res.push_back({QStringLiteral("lista %1").arg(n), [p, busca] {
                           if (p && p->topLevelItemCount() == 0 && busca && busca->isVisible() && busca->isEnabled())
                               busca->click();
                           if (!p || !p->isVisible() || !p->isEnabled() || p->topLevelItemCount() == 0)
                               return;
                           QTreeWidgetItem* fila = p->topLevelItem(0);
                           if (p->checkBoxes())
                               p->setChecked(fila, !p->isChecked(fila));
                           emit p->itemClicked(fila, 0);
                       }});
    }
    return res;
}

TEST_F(UnaObraSocial, EveryHandlerWorksOnItsOwnWindowsInsurer)
{
    const std::vector<Entrada> todas = entradas();
    std::set<QString> vistas;
    int probadas = 0;
    for (const Entrada& e : todas) {
        principal->prdCierraForms();
        propia_ = abre(e);
        if (!propia_ || !vistas.insert(QString::fromLatin1(propia_->metaObject()->className())).second)
            continue;
        SCOPED_TRACE(e.camino.toStdString());
        if (!elige(propia_, kPropia))
            continue;
        // The other window: the first other entry that opens one with an insurer combo.
        for (const Entrada& otra : todas) {
            if (otra.accion == e.accion)
                continue;
            QWidget* w = abre(otra);
            if (w && w != propia_ && elige(w, kAjena)) {
                ajena_ = w;
                break;
            }
        }
        ASSERT_TRUE(ajena_);
        ++probadas;
        const std::vector<Accion> todasAcciones = acciones(propia_);
        for (const Accion& a : todasAcciones) {
            SCOPED_TRACE(a.nombre.toStdString());
            if (qEnvironmentVariableIsSet("QUORVALINDO_TRAZA"))
                std::fprintf(stderr, "%s: %s\n", qPrintable(e.camino), qPrintable(a.nombre));
            if (!propia_ || !propia_->isVisible()) {
                propia_ = abre(e);
                ASSERT_TRUE(propia_);
                elige(propia_, kPropia);
            }
            if (ajena_)
                elige(ajena_, kAjena); // the other insurer is the one chosen last
            ajenas_ = 0;
            try {
                a.hace();
            } catch (const desktop::Terminated&) {
            }
            desktop::yieldToEvents();
            EXPECT_EQ(ajenas_.load(), 0) << "statements on the other window's insurer database";
        }
    }
    EXPECT_GE(probadas, 8); // the request windows, the lists and the order windows
}

} // namespace
