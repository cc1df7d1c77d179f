// An operator's walk through the request windows and the other work windows: what a new line, a
// stored request and the access keys leave on the real screen, and what the next order stores.
#include "Operador.h"

#include "ambulatory/frmAutPrac.h"
#include "ambulatory/frmUrgencia.h"
#include "app/Programa.h"
#include "followup/frmLista.h"
#include "internment/frmAutInt.h"
#include "support/Pantalla.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace testsupport::operador;

constexpr int kOSLocal = 40;
const QString kCatalogo = QStringLiteral("bdOS40");
constexpr int kColNroOrden = 8;

class Recorrido : public ::testing::Test {
protected:
    SesionEnPantalla s{1001, q::preparaPrograma};

    QString mensajes() const { return s.desk.texts().join(u'|'); }
    int proximaOrden()
    {
        return s.base.valor(kCatalogo, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE Cod_Sucursal = 1"))
            .toInt();
    }
    // The practices of the stored order, in the order its rows were written.
    QString practicasDe(int orden)
    {
        return s.base
            .valor(kCatalogo, QStringLiteral("SELECT group_concat(TRIM(Cod_Practica), ',') FROM (SELECT Cod_Practica "
                                             "FROM Consumo WHERE Nro_Orden = %1 AND Cod_Sucursal = 1 "
                                             "ORDER BY Consumo_ID)")
                                  .arg(orden))
            .toString();
    }
};

// --- The ambulatory window after a stored order ---------------------------------------------------

struct Camino {
    const char* nombre;
    const char* cantidad; // of 42.01.01: 3 passes the month's two and asks for the audit's urgency
    bool auditoria;
};

class OrdenSiguiente : public Recorrido, public ::testing::WithParamInterface<Camino> {
protected:
    q::frmAutPrac* abre() { return abreAmbulatorio(s.principal.get(), s.principal->mdiArea); }
    // The beneficiary found with her magnifier and one line entered with "Ingresa".
    void linea(q::frmAutPrac* w, const QString& codigo, const QString& cantidad, bool auditoria)
    {
        escribeEn(w->txtCampos[3], QStringLiteral("20999888"));
        pantalla::clic(w->cmdBusBenef);
        ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); })) << mensajes().toStdString();
        const int antes = w->ltwAutorizacion->topLevelItemCount();
        escribeEn(w->txtCampos[4], codigo);
        escribeEn(w->txtCampos[5], cantidad);
        int preguntas = 0;
        if (auditoria) {
            // "Requiere de Auditoría", then the urgency question (modal: answered from within its
            // loop), closed untouched by its button: programmed, pending audit.
            auto* reloj = new QTimer(w);
            QObject::connect(reloj, &QTimer::timeout, w, [reloj, &preguntas] {
                auto* d = qobject_cast<q::frmUrgencia*>(QApplication::activeModalWidget());
                if (!d || !d->isActiveWindow())
                    return;
                reloj->stop();
                reloj->deleteLater();
                ++preguntas;
                pantalla::clic(d->cmdSale);
            });
            reloj->start(20);
        }
        pantalla::clic(w->cmdControl[0]);
        ASSERT_TRUE(pantalla::espera([&] { return w->ltwAutorizacion->topLevelItemCount() == antes + 1; }))
            << mensajes().toStdString();
        EXPECT_EQ(preguntas, auditoria ? 1 : 0);
    }
};

TEST_P(OrdenSiguiente, ANewLineHasNoOrderNumberAndTheNextOrderStoresItsOwn)
{
    const Camino& c = GetParam();
    q::frmAutPrac* w = abre();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    const int primera = proximaOrden();

    ASSERT_NO_FATAL_FAILURE(linea(w, QStringLiteral("42.01.01"), QString::fromLatin1(c.cantidad), c.auditoria));
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    if (!c.auditoria) {
        // Authorised at once: printed; the operator closes the preview.
        ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() != nullptr; })) << mensajes().toStdString();
        ASSERT_TRUE(pantalla::activaVentana(vistaPrevia()));
        pantalla::teclas(QStringLiteral("Escape"));
        ASSERT_TRUE(pantalla::espera([] { return vistaPrevia() == nullptr; }));
    }
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    ASSERT_EQ(proximaOrden(), primera + 1);
    // Ready for the next request of the same insurer: the focus back on the beneficiary.
    EXPECT_TRUE(llegaFocoA(w->txtCampos[3])) << (foco() ? foco()->objectName().toStdString() : "none");

    // The next request's line is not sent yet: it has no order number.
    ASSERT_NO_FATAL_FAILURE(linea(w, QStringLiteral("42.01.02"), QStringLiteral("1"), false));
    EXPECT_EQ(w->ltwAutorizacion->topLevelItem(0)->text(kColNroOrden).trimmed(), QString());

    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    EXPECT_EQ(practicasDe(primera), QStringLiteral("42.01.01"));
    EXPECT_EQ(practicasDe(primera + 1), QStringLiteral("42.01.02"));
}

INSTANTIATE_TEST_SUITE_P(Caminos, OrdenSiguiente,
                         ::testing::Values(Camino{"SentToAudit", "3", true}, Camino{"AuthorisedAtOnce", "1", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The urgency dialog's observation takes what the line's observation column leaves it after the
// restriction message, however much is pasted: the order is stored, and whole.
TEST_F(Recorrido, AnUrgencyObservationPastedBeyondItsColumnIsCutToIt)
{
    q::frmAutPrac* w = abreAmbulatorio(s.principal.get(), s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    ASSERT_TRUE(buscaBeneficiario(w, QStringLiteral("20999888"))) << mensajes().toStdString();
    escribeEn(w->txtCampos[4], QStringLiteral("42.01.01"));
    escribeEn(w->txtCampos[5], QStringLiteral("3")); // past the month's two: audit, and the urgency question

    QApplication::clipboard()->setText(QString(5000, u'x'));
    int pegado = -1;
    auto* reloj = new QTimer(w);
    QObject::connect(reloj, &QTimer::timeout, w, [reloj, &pegado] {
        auto* d = qobject_cast<q::frmUrgencia*>(QApplication::activeModalWidget());
        if (!d || !d->isActiveWindow())
            return;
        reloj->stop();
        reloj->deleteLater();
        pantalla::clic(d->txtCampos[1]);
        pantalla::teclas(QStringLiteral("ctrl+v"));
        pantalla::espera([d] { return !d->txtCampos[1]->text().isEmpty(); });
        pegado = static_cast<int>(d->txtCampos[1]->text().size());
        pantalla::clic(d->cmdSale);
    });
    reloj->start(20);
    pantalla::clic(w->cmdControl[0]);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 1; }))
        << mensajes().toStdString();
    EXPECT_GT(pegado, 0);
    EXPECT_LT(pegado, 255);

    const int orden = proximaOrden();
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return w->ltwAutorizacion->topLevelItemCount() == 0; }))
        << mensajes().toStdString();
    const QString observa =
        s.base.valor(kCatalogo, QStringLiteral("SELECT Observa FROM Consumo WHERE Nro_Orden = %1").arg(orden))
            .toString();
    EXPECT_LE(observa.size(), 255);
    EXPECT_TRUE(observa.endsWith(QStringLiteral(" - ") + QString(pegado, u'x')))
        << observa.left(80).toStdString();
}

// --- The internment window: a new request and a stored one look alike -----------------------------

TEST_F(Recorrido, TheInternmentWindowOpensAndIsLeftAfterStoringAlikeAndWithoutTheInsurer)
{
    menu(s.principal.get(), kInternaciones);
    auto* w = ventanaActiva<q::frmAutInt>(s.principal->mdiArea);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtCampos[4]->text(), QStringLiteral("43.01.01"));
    EXPECT_TRUE(w->PicObSoc->pixmap().isNull());
    EXPECT_TRUE(llegaFocoA(w->CboOS));

    ASSERT_TRUE(eligeEnCombo(w->CboOS, kOSLocal));
    EXPECT_FALSE(w->PicObSoc->pixmap().isNull());
    ASSERT_TRUE(llegaFocoA(w->txtCampos[3]));
    pantalla::escribe(QStringLiteral("20999888"));
    pantalla::teclas(QStringLiteral("Return"));
    ASSERT_TRUE(pantalla::espera([w] { return !w->lblDatos[3]->text().isEmpty(); })) << mensajes().toStdString();
    EXPECT_EQ(w->txtCampos[4]->text(), QStringLiteral("43.01.01"));

    const int orden = proximaOrden();
    s.desk.answer(desktop::vbYes);
    pantalla::clic(w->cmdAutoriza);
    ASSERT_TRUE(pantalla::espera([w] { return w->CboOS->currentIndex() < 0; })) << mensajes().toStdString();
    EXPECT_EQ(practicasDe(orden), QStringLiteral("43.01.01"));
    ASSERT_EQ(s.desk.messages().size(), 2u) << mensajes().toStdString();
    EXPECT_TRUE(s.desk.messages()[1].text.endsWith(QStringLiteral("Nro.Orden: %1").arg(orden)));

    // As opened: no insurer (nor its logo), the default practice, the focus on the insurer.
    EXPECT_TRUE(w->lblDatos[2]->text().isEmpty());
    EXPECT_TRUE(w->PicObSoc->pixmap().isNull());
    EXPECT_EQ(w->txtCampos[4]->text(), QStringLiteral("43.01.01"));
    EXPECT_TRUE(llegaFocoA(w->CboOS)) << (foco() ? foco()->objectName().toStdString() : "none");
}

// --- Access keys of every work window win over the main window's menu bar -------------------------

class AccesoSalir : public Recorrido, public ::testing::WithParamInterface<const char*> {
protected:
    QWidget* abre()
    {
        QWidget* w = s.principal->muestraVentana(QString::fromLatin1(GetParam()));
        if (!w || !pantalla::espera([&] {
                return w->isVisible() && s.principal->mdiArea->activeSubWindow() &&
                       s.principal->mdiArea->activeSubWindow()->widget() == w;
            }))
            return nullptr;
        pantalla::asienta(150);
        return w;
    }
    static QPushButton* salir(QWidget* w)
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == u"&Salir")
                return b;
        return nullptr;
    }
    void cierraConAltS(QWidget* w)
    {
        pantalla::teclas(QStringLiteral("alt+s"));
        EXPECT_TRUE(pantalla::espera([w] { return !w->isVisible(); }))
            << "focus: " << (foco() ? foco()->metaObject()->className() : "none");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // no menu of the main window opened
        pantalla::teclas(QStringLiteral("Escape Escape"));
        pantalla::espera([] { return QApplication::activePopupWidget() == nullptr; });
    }
};

TEST_P(AccesoSalir, AltSClosesTheWindowWhereverItsFocusIs)
{
    // As the window opens.
    QWidget* w = abre();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(salir(w), nullptr);
    ASSERT_NO_FATAL_FAILURE(cierraConAltS(w));

    // Opened again, with the focus in one of its boxes, if it has any.
    ASSERT_EQ(abre(), w);
    for (QLineEdit* caja : w->findChildren<QLineEdit*>()) {
        if (caja->isVisible() && caja->isEnabled() && !caja->isReadOnly() && caja->focusPolicy() != Qt::NoFocus) {
            pantalla::clic(caja);
            ASSERT_TRUE(llegaFocoA(caja));
            break;
        }
    }
    ASSERT_NO_FATAL_FAILURE(cierraConAltS(w));
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

// An access key leaves the box it is pressed in as a click would: a date that is not one keeps the
// focus with its message, and the button is not pressed.
TEST_F(Recorrido, AnAccessKeyOfAListStillChecksTheDateBeingLeft)
{
    auto* w = qobject_cast<q::frmLista*>(s.principal->muestraVentana(QStringLiteral("frmAutRea")));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->txtFecha, nullptr);
    escribeEn(w->txtFecha, QStringLiteral("45/13/2024"));
    pantalla::teclas(QStringLiteral("alt+b")); // "&Buscar"
    ASSERT_TRUE(pantalla::espera([this] { return !s.desk.messages().empty(); })) << mensajes().toStdString();
    pantalla::asienta(150);
    ASSERT_EQ(s.desk.messages().size(), 1u) << mensajes().toStdString();
    EXPECT_EQ(s.desk.messages()[0].title, QStringLiteral("Error de Carga"));
    EXPECT_TRUE(llegaFocoA(w->txtFecha)) << (foco() ? foco()->objectName().toStdString() : "none");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A list closed with a click on "Salir" opens again on its insurer, not on "Salir".
TEST_F(Recorrido, AListClosedByItsSalirOpensAgainOnItsInsurer)
{
    for (const char* nombre : {"frmAutRea", "frmAutPendRes", "frmAutAnulada", "rfrmCargado"}) {
        SCOPED_TRACE(nombre);
        const auto abre = [&] {
            auto* w = qobject_cast<q::frmLista*>(s.principal->muestraVentana(QString::fromLatin1(nombre)));
            EXPECT_TRUE(w && pantalla::espera([&] { return w->isActiveWindow() && w->isVisible(); }));
            return w;
        };
        q::frmLista* w = abre();
        ASSERT_NE(w, nullptr);
        QPushButton* salir = botonSalir(w);
        ASSERT_NE(salir, nullptr);
        pantalla::clic(salir);
        ASSERT_TRUE(pantalla::espera([w] { return !w->isVisible(); }));
        ASSERT_EQ(abre(), w);
        EXPECT_TRUE(llegaFocoA(w->CboOS)) << (foco() ? foco()->objectName().toStdString() : "none");
    }
    EXPECT_TRUE(s.desk.messages().empty()) << mensajes().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ventanas, AccesoSalir,
                         ::testing::Values("frmAutRea", "frmPerAutRea", "rfrmCargado", "frmReimpOrd",
                                           "frmCierraInternacion", "frmEmiteInt", "frmValidaTramos"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
