// The selection window of the internment admissions and discharges listing: its opening, the
// insurer and plan look-ups, the descriptions that typing empties, and the date boxes' check.
#include "support/Espera.h"
#include "support/Buscador.h"
#include "Ventana.h"

#include "internment/frmEmiteInt.h"
#include "search/Protocolo.h"
#include "search/Seleccion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

using testsupport::VentanaInternacion;

namespace {

// The window with the look-ups on insurer 40's catalog and a record browser that records what it
// was offered and picks the row asked for (or none).
class EmiteInternaciones : public ::testing::Test {
protected:
    VentanaInternacion v;
    q::frmEmiteInt* w = nullptr;
    std::vector<int> ofrecidas; // rows offered in each browser shown
    std::optional<int> elegir;
    q::Buscador anterior_;

    void SetUp() override
    {
        q::estado().gConexionOS = q::estado().gConexion = v.base.conexion(QStringLiteral("bdOS40"));
        anterior_ = q::instalaBuscador([this](const q::PedidoBuscador& p) {
            ofrecidas.push_back(p.rst->recordCount());
            testsupport::eligeFila(p, elegir);
        });
        w = qobject_cast<q::frmEmiteInt*>(v.principal->muestraVentana(QStringLiteral("frmEmiteInt")));
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { q::instalaBuscador(anterior_); }

    int cuenta(const char* tabla)
    {
        return v.base.valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla))
            .toInt();
    }
};

} // namespace

TEST_F(EmiteInternaciones, OpensEmptyWithAdmissionsChosen)
{
    EXPECT_EQ(w->lblTitulo->text(), QStringLiteral("Emite Internaciones Ingresos/Egresos"));
    EXPECT_TRUE(w->Optiinternacion[0]->isChecked());
    for (int i : {2, 7, 4, 8, 9})
        EXPECT_EQ(w->txtCampos[static_cast<std::size_t>(i)]->text(), QString()) << i;
    // Its menu entry stays hidden and disabled: only its name opens it.
    QAction* entrada = v.principal->accion(QStringLiteral("mnuInterna(10)"));
    ASSERT_NE(entrada, nullptr);
    EXPECT_FALSE(entrada->isVisible());
    EXPECT_FALSE(entrada->isEnabled());

    // "&Emitir" leaves everything as it is; "&Salir" closes the window.
    w->txtCampos[2]->setText(QStringLiteral("40"));
    w->Optiinternacion[1]->setChecked(true);
    w->cmdSalir[1]->click();
    EXPECT_EQ(w->txtCampos[2]->text(), QStringLiteral("40"));
    EXPECT_TRUE(w->Optiinternacion[1]->isChecked());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(v.desk.texts(), QStringList());
    w->cmdSalir[0]->click();
    EXPECT_TRUE(v.principal->ventanasAbiertas().isEmpty());
}

TEST_F(EmiteInternaciones, InsurerLookUpByWhatWasTyped)
{
    const struct {
        const char* escrito;
        int ofrecidas; // rows shown in the browser; 0: found at once or not at all
        const char* codigo;
        const char* descripcion;
    } casos[] = {
        {"", cuenta("TObraSoc"), "1", "CONVENIO GENERAL"}, // every insurer offered; the first picked
        {"40", 0, "40", "OSLOCAL"},                       // a number: by its code
        {"*LOCAL", 0, "40", "OSLOCAL"},                   // "%LOCAL"
        {"SLOCA", 0, "40", "OSLOCAL"},                    // "%SLOCA%"
    };
    elegir = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ofrecidas.clear();
        w->txtCampos[2]->setText(QString::fromLatin1(c.escrito));
        w->cmdBusConvenio_Click();
        EXPECT_EQ(ofrecidas, c.ofrecidas ? std::vector<int>{c.ofrecidas} : std::vector<int>{});
        EXPECT_EQ(w->txtCampos[2]->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(w->lblDatos[2]->text(), QString::fromLatin1(c.descripcion));
    }
    // Nothing found: the box and its description stay as they were.
    w->txtCampos[2]->setText(QStringLiteral("40"));
    w->lblDatos[2]->setText(QStringLiteral("OSLOCAL"));
    elegir.reset();
    w->txtCampos[2]->setText(QStringLiteral("NO EXISTE"));
    w->lblDatos[2]->setText(QStringLiteral("previa"));
    w->cmdBusConvenio_Click();
    EXPECT_EQ(w->txtCampos[2]->text(), QStringLiteral("NO EXISTE"));
    EXPECT_EQ(w->lblDatos[2]->text(), QStringLiteral("previa"));
}

TEST_F(EmiteInternaciones, PlanLookUpsAndWhatTypingEmpties)
{
    elegir = 1;
    w->cmdBusPlan_Click();
    EXPECT_EQ(ofrecidas, std::vector<int>{cuenta("TPlanes")});
    const QString desde = w->lblDatos[7]->text();
    EXPECT_FALSE(desde.isEmpty());
    EXPECT_EQ(w->txtCampos[7]->text(),
              v.base.valor(QStringLiteral("bdOS40"), QStringLiteral("SELECT ID_TPlanes FROM TPlanes WHERE Descripcion = '%1'")
                                                         .arg(desde))
                  .toString());
    w->txtCampos[4]->setText(QStringLiteral("1"));
    w->cmdBusPlanHasta_Click();
    EXPECT_EQ(w->lblDatos[4]->text(), QStringLiteral("PLAN GENERAL"));

    // Typing empties the description beside the insurer and the last plan, not the first plan's.
    w->lblDatos[2]->setText(QStringLiteral("OSLOCAL"));
    w->txtCampos[2]->setText(QStringLiteral("4"));
    w->txtCampos[7]->setText(QStringLiteral("9"));
    w->txtCampos[4]->setText(QStringLiteral("9"));
    EXPECT_EQ(w->lblDatos[2]->text(), QString());
    EXPECT_EQ(w->lblDatos[7]->text(), desde);
    EXPECT_EQ(w->lblDatos[4]->text(), QString());
}

TEST_F(EmiteInternaciones, DateBoxesAreMaskedAndCheckedOnLeaving)
{
    QWidget* ventana = w->window();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana, testsupport::tope(20000)));
    w->txtCampos[8]->setFocus();
    QTest::keyClicks(w->txtCampos[8], QStringLiteral("31022024"));
    EXPECT_EQ(w->txtCampos[8]->text(), QStringLiteral("31/02/2024"));
    QTest::keyClick(w->txtCampos[8], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.desk.texts(), QStringList{QStringLiteral("NO es una fecha valida\n")});
    EXPECT_EQ(QApplication::focusWidget(), w->txtCampos[8]);

    // A date in its bounds (server date plus one year at most) leaves; an empty box too.
    v.desk.clear();
    w->txtCampos[8]->setText(QStringLiteral("15/05/2025"));
    QTest::keyClick(w->txtCampos[8], Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->txtCampos[9]);
    QTest::keyClick(w->txtCampos[9], Qt::Key_Return); // Enter moves on like Tab
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), w->txtCampos[9]);
    EXPECT_EQ(v.desk.texts(), QStringList());
}
