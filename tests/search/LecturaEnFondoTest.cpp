// Large look-ups read in the background: the events keep running while the query reads, Esc stops
// the look-up with everything as it was, and the browser opens on the first rows and reaches every
// row while the rest arrives.
#include "ConBusqueda.h"

#include "refdb/RefDb.h"
#include "search/Beneficiarios.h"
#include "search/frmBuscaRegistros.h"
#include "startup/frmEsperando.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace q;
using testbusqueda::ConBusqueda;

namespace {

const QString kBenef = QStringLiteral("NORQ.qryDatosBenef");
constexpr int kGenerados = 60000;

class LecturaEnFondo : public ConBusqueda {
protected:
    void SetUp() override
    {
        refdb::generarBeneficiarios(base.carpeta(), QStringLiteral("bdOS40"), kGenerados);
        total_ = cuenta(QStringLiteral("MBeneficiarios")).toInt();
    }
    int total_ = 0;
};

} // namespace

TEST_F(LecturaEnFondo, TheEventsRunWhileItReadsAndEscStopsItLeavingEverythingAsItWas)
{
    resultadoPrevio();
    QLineEdit caja;
    caja.setText(QStringLiteral("%QQQ"));
    caja.show();
    caja.setFocus();
    int tics = 0;
    QTimer reloj;
    QString esperaDice;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (++tics == 3) {
            if (frmEsperando* w = frmEsperando::actual())
                esperaDice = w->textoMostrado();
            QTest::keyClick(&caja, Qt::Key_Escape);
        }
    });
    reloj.start(1);
    // A name that ends the pattern scans every beneficiary and finds nobody.
    QString t = caja.text();
    prdBuscaBenef(kBenef, t, QStringLiteral("Beneficiarios"), 1, 40);
    reloj.stop();

    EXPECT_GE(tics, 3);
    EXPECT_TRUE(esperaDice.startsWith(QStringLiteral("Buscando Beneficiarios"))) << esperaDice.toStdString();
    EXPECT_TRUE(estado().gBusquedaCancelada);
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(estado().gCampos, QStringLiteral("Antes"));
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(caja.text(), QStringLiteral("%QQQ"));
    EXPECT_EQ(frmEsperando::actual(), nullptr);
    EXPECT_TRUE(desk.messages().empty());

    // The next look-up is not a cancelled one.
    t = QStringLiteral("ZAPATA%");
    prdBuscaBenef(kBenef, t, QStringLiteral("Beneficiarios"), 1, 40);
    EXPECT_FALSE(estado().gBusquedaCancelada);
    EXPECT_TRUE(estado().gEncontroSN);
}

TEST_F(LecturaEnFondo, TheBrowserOpensOnTheFirstRowsAndReachesEveryRowWhileTheRestArrives)
{
    const Buscador prueba = instalaBuscador({}); // the real browser
    frmBuscaRegistros& w = ventanaBuscaRegistros();
    int alAbrir = -1;
    int filasPagina = -1;
    QString titulo;
    QTimer abierto;
    QObject::connect(&abierto, &QTimer::timeout, &w, [&] {
        if (!w.isVisible())
            return;
        abierto.stop();
        alAbrir = w.rst->recordCount();
        filasPagina = w.grilla()->model()->rowCount();
        w.tbrControles_ButtonClick(QStringLiteral(">>|"));
        titulo = w.windowTitle();
        w.prdTermina();
    });
    abierto.start(1);
    QString t = QStringLiteral("%%%");
    prdBuscaBenef(kBenef, t, QStringLiteral("Beneficiarios"), 1, 40);
    instalaBuscador(prueba);

    EXPECT_GE(alAbrir, 25);
    EXPECT_LT(alAbrir, total_); // shown before the last rows were read
    EXPECT_EQ(filasPagina, 25);
    EXPECT_EQ(titulo, QStringLiteral("Consulta de Beneficiarios  -  Registro actual: %1 de %1 registros .").arg(total_));
    EXPECT_FALSE(estado().gEncontroSN);
    EXPECT_EQ(w.lectura, nullptr); // closing stopped and let the read go
}
