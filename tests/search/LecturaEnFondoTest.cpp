// Large look-ups read in the background: the events keep running while the query reads, Esc stops
// the look-up with everything as it was, and the browser opens on the first rows and reaches every
// row while the rest arrives.
#include "ConBusqueda.h"

#include "refdb/RefDb.h"
#include "search/Beneficiarios.h"
#include "search/frmBusca.h"
#include "search/frmBuscaRegistros.h"
#include "search/frmFiltro.h"
#include "startup/frmEsperando.h"

#include "platform/db/Procedures.h"
#include "platform/db/StatementObserver.h"
#include "platform/db/StreamedRead.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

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

// Holds the look-up's statement on the reader's thread, just before it runs, until released: what
// the test does meanwhile happens while the read is under way, however fast the machine.
class LecturaRetenida {
public:
    LecturaRetenida()
    {
        db::setStatementObserver([this](const QString&, const QString& sql) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread() ||
                !sql.contains(QStringLiteral("MBeneficiarios"), Qt::CaseInsensitive))
                return;
            std::unique_lock<std::mutex> l(mutex_);
            retenida_ = true;
            // A look-up that ran no events would never get here released: the read goes on and the
            // test fails instead of hanging.
            soltada_.wait_for(l, std::chrono::seconds(20), [this] { return suelta_; });
        });
    }
    ~LecturaRetenida()
    {
        suelta();
        db::setStatementObserver({});
    }
    bool retenida()
    {
        const std::lock_guard<std::mutex> l(mutex_);
        return retenida_ && !suelta_;
    }
    void suelta()
    {
        const std::lock_guard<std::mutex> l(mutex_);
        suelta_ = true;
        soltada_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable soltada_;
    bool retenida_ = false;
    bool suelta_ = false;
};

// The demo's catalog: what Esc proves does not depend on how long the read would take.
class LecturaEnCurso : public ConBusqueda {};

} // namespace

TEST_F(LecturaEnCurso, TheEventsRunWhileALookUpReadsAndEscStopsItLeavingEverythingAsItWas)
{
    resultadoPrevio();
    QLineEdit caja;
    caja.setText(QStringLiteral("%QQQ"));
    caja.show();
    caja.setFocus();
    LecturaRetenida retencion;
    int tics = 0; // while the read is held
    QTimer reloj;
    QString esperaDice;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (!retencion.retenida())
            return;
        if (++tics == 3) {
            if (frmEsperando* w = frmEsperando::actual())
                esperaDice = w->textoMostrado();
            QTest::keyClick(&caja, Qt::Key_Escape);
            retencion.suelta();
        }
    });
    reloj.start(1);
    QString t = caja.text();
    prdBuscaBenef(kBenef, t, QStringLiteral("Beneficiarios"), 1, 40);
    reloj.stop();

    EXPECT_EQ(tics, 3);
    EXPECT_EQ(esperaDice, QStringLiteral("Buscando Beneficiarios\n0 registros\n(Esc cancela)"));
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

// A read whose last rows arrive while the wait box comes up (showing it runs the events) is not
// waited for again: the look-up goes on at once instead of hanging until Esc.
TEST_F(LecturaEnCurso, AReadThatEndsWhileTheWaitBoxComesUpIsNotWaitedForAgain)
{
    QLineEdit caja;
    caja.show();
    caja.setFocus();
    db::StreamedRead lectura(
        {estado().gConexion, QStringLiteral("SELECT * FROM NORQ.MBeneficiarios"), QString(), {}, 30});
    // The reader is done meanwhile: its rows and its end wait in the queue. (Were it not done yet, the
    // test would pass without showing the fault; it cannot fail for that.)
    QThread::msleep(500);
    bool colgada = false;
    QTimer::singleShot(5000, &caja, [&] {
        colgada = true;
        QTest::keyClick(&caja, Qt::Key_Escape);
    });
    EXPECT_EQ(esperaLectura(
                  lectura, [] { return false; }, QStringLiteral("Leyendo Beneficiarios")),
              FinEspera::Leida);
    EXPECT_FALSE(colgada);
    EXPECT_TRUE(lectura.finished());
    EXPECT_GT(lectura.rowCount(), 0u);
    EXPECT_EQ(frmEsperando::actual(), nullptr);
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

// A filter (F4) or a search (F6) over a browser whose read failed part-way: among the rows that
// arrived nothing matched, which is no answer. The operator reads the failure again, never "No existe
// registro con ...".
class FallaAMitad : public LecturaEnFondo, public ::testing::WithParamInterface<const char*> {};

TEST_P(FallaAMitad, AFilterOrSearchOverAReadThatFailedPartWayTellsTheFailureNotThatNothingMatched)
{
    const bool filtro = QString::fromLatin1(GetParam()) == QStringLiteral("F4");
    const db::Procedure original = *db::findProcedure(kBenef);
    // The rows fail at the 20001st (an integer overflow the engine raises while reading).
    db::registerProcedure(kBenef, original.parameters, [](db::ProcedureCall& c) {
        c.returnQuery(QStringLiteral("SELECT B.MBeneficiarios_ID AS Codigo, CASE WHEN B.MBeneficiarios_ID > 20000 "
                                     "THEN abs(-9223372036854775807 - 1 + 0 * B.MBeneficiarios_ID) ELSE 'AYALA' END "
                                     "AS Apellido FROM NORQ.MBeneficiarios B ORDER BY B.MBeneficiarios_ID"),
                      {});
    });
    const Buscador prueba = instalaBuscador({}); // the real browser
    frmBuscaRegistros& w = ventanaBuscaRegistros();
    std::vector<desktop::Message> antes;
    std::vector<desktop::Message> alBuscar;
    int filtradas = -1;
    QTimer abierto;
    QObject::connect(&abierto, &QTimer::timeout, &w, [&] {
        if (!w.isVisible() || !w.lectura || !w.lectura->finished())
            return;
        abierto.stop();
        antes = desk.messages();
        desk.clear();
        QTimer::singleShot(0, [filtro] {
            if (filtro) {
                auto* d = qobject_cast<frmFiltro*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                d->eligeColumna(QStringLiteral("Apellido"));
                d->txtvalor->setCurrentText(QStringLiteral("ZUBELDIA"));
                d->tbrControles_ButtonClick(1);
            } else {
                auto* d = qobject_cast<frmBusca*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                d->cboColumna->setCurrentIndex(d->cboColumna->findText(QStringLiteral("Apellido")));
                d->txtValor->setText(QStringLiteral("ZUBELDIA"));
                d->tbrControles_ButtonClick(1);
            }
        });
        w.tbrControles_ButtonClick(QString::fromLatin1(GetParam()));
        alBuscar = desk.messages();
        filtradas = w.grilla()->model()->rowCount();
        w.prdTermina();
    });
    abierto.start(1);
    QString t = QStringLiteral("%%%");
    prdBuscaBenef(kBenef, t, QStringLiteral("Beneficiarios"), 1, 40);
    instalaBuscador(prueba);
    db::registerProcedure(original.name, original.parameters, original.body);

    // The read's failure, told once while it arrived.
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_TRUE(antes[0].text.contains(QStringLiteral("overflow"))) << antes[0].text.toStdString();
    // The filter or search: the failure again, nothing said about the rows.
    ASSERT_EQ(alBuscar.size(), 1u);
    EXPECT_EQ(alBuscar[0].text.toStdString(), antes[0].text.toStdString());
    EXPECT_FALSE(alBuscar[0].text.startsWith(QStringLiteral("No existe"))) << alBuscar[0].text.toStdString();
    if (filtro) {
        EXPECT_EQ(filtradas, 0); // no row that fails the filter left
    }
}

INSTANTIATE_TEST_SUITE_P(LecturaEnFondo, FallaAMitad, ::testing::Values("F4", "F6"));
