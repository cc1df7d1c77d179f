// Reads in the background: the set that grows a block at a time holds what a plain query reads,
// a filter set while it fills takes the later rows in, stop() ends a long statement, failures
// come back with the provider's number, and a kept reader serves only its connection string.
#include "platform/db/StreamedRead.h"

#include "CatalogFixture.h"
#include "platform/db/ConnectionAccess.h"
#include "platform/db/Procedures.h"
#include "platform/db/StatementObserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <map>
#include <mutex>
#include <set>

using testsupport::CatalogFixture;

namespace {

constexpr int kFilas = 10000; // two whole blocks and a short one

class StreamedReadTest : public CatalogFixture {
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        // Tarde is Null through the whole first block and then a number; Ancho outgrows 32 bits in the
        // last block; Doble is an expression without a declared type.
        open()->execute(QStringLiteral(
            "CREATE TABLE NORQ.Grande (Grande_ID INTEGER PRIMARY KEY, Nombre varchar(40), Alta datetime, "
            "Saldo money, Tarde int, Ancho bigint)"));
        open()->execute(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
            "INSERT INTO NORQ.Grande SELECT x, CASE WHEN x % 7 = 0 THEN NULL ELSE 'NOMBRE ' || x END, "
            "'2024-01-' || printf('%02d', x % 28 + 1) || ' 10:30:00', x * 0.25, "
            "CASE WHEN x > 5000 THEN x END, CASE WHEN x > 9000 THEN x * 1000000 ELSE x END FROM n")
                             .arg(kFilas));
    }

    static QString consulta() { return QStringLiteral("SELECT *, Saldo * 2 AS Doble FROM NORQ.Grande ORDER BY Grande_ID"); }

    db::StreamedRead::Source origen(const QString& sql) const { return {oleDb(), sql, QString(), {}, 30}; }

    // Runs the events until the read ends (or 20 s pass).
    static void esperaFin(db::StreamedRead& lectura)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!lectura.finished() && reloj.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};
EN_AMBOS_ACCESOS(StreamedReadTest);

} // namespace

TEST_P(StreamedReadTest, TheGrownSetHoldsWhatAPlainQueryReads)
{
    const db::RecordsetPtr todo = open()->query(consulta());
    db::StreamedRead lectura(origen(consulta()));
    int avisos = 0;
    lectura.onProgress([&] { ++avisos; });
    esperaFin(lectura);
    ASSERT_TRUE(lectura.finished());
    ASSERT_FALSE(lectura.error()) << lectura.error()->description().toStdString();
    EXPECT_FALSE(lectura.stopped());
    EXPECT_GE(avisos, 3); // the blocks came one at a time, then the end
    const db::RecordsetPtr rs = lectura.rows();
    ASSERT_EQ(rs->recordCount(), kFilas);
    ASSERT_EQ(std::size_t(kFilas), lectura.rowCount());
    ASSERT_EQ(rs->fieldCount(), todo->fieldCount());
    for (int f = 0; f < rs->fieldCount(); ++f) {
        EXPECT_EQ(rs->field(f).name, todo->field(f).name);
        EXPECT_EQ(rs->field(f).type, todo->field(f).type) << rs->field(f).name.toStdString();
    }
    for (todo->moveFirst(), rs->moveFirst(); !todo->eof(); todo->moveNext(), rs->moveNext())
        for (int f = 0; f < rs->fieldCount(); ++f)
            ASSERT_EQ(rs->value(f), todo->value(f))
                << "row " << todo->absolutePosition() << " field " << rs->field(f).name.toStdString();
}

TEST_P(StreamedReadTest, AFilterSetWhileTheSetFillsTakesTheLaterRowsIn)
{
    db::StreamedRead lectura(origen(consulta()));
    bool filtrado = false;
    lectura.onProgress([&] {
        if (!filtrado && lectura.rows() && !lectura.finished()) {
            filtrado = true;
            lectura.rows()->setFilter(QStringLiteral("Tarde >= 9990 or Nombre like 'NOMBRE 12%'"));
        }
    });
    esperaFin(lectura);
    ASSERT_TRUE(filtrado);
    // 9990..10000 (11 rows, 9996 has no name but Tarde), and 12, 120-129, 1200-1299 without the sevens.
    int esperadas = 11;
    for (int x = 1; x <= kFilas; ++x)
        if (x < 9990 && x % 7 != 0 && QString::number(x).startsWith(QStringLiteral("12")))
            ++esperadas;
    EXPECT_EQ(lectura.rows()->recordCount(), esperadas);
    lectura.rows()->moveLast();
    EXPECT_EQ(lectura.rows()->value(QStringLiteral("Grande_ID")), QVariant(10000));
}

TEST_P(StreamedReadTest, StopEndsALongStatementAndFailuresKeepTheProvidersNumber)
{
    // Over the driver manager a statement stops only between blocks of rows.
    if (GetParam() == db::EmbeddedAccess::Direct) {
        // Counting a hundred million rows takes far longer than the test waits.
        db::StreamedRead lectura(origen(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000000) "
            "SELECT count(*) FROM n")));
        QTimer::singleShot(100, [&] { lectura.stop(); });
        esperaFin(lectura);
        ASSERT_TRUE(lectura.finished());
        EXPECT_TRUE(lectura.stopped());
        EXPECT_FALSE(lectura.error());
    }
    db::StreamedRead mala(origen(QStringLiteral("SELECT * FROM NORQ.NoExiste")));
    esperaFin(mala);
    ASSERT_TRUE(mala.error());
    // The provider's number, as the plain query reports it.
    int esperado = 0;
    try {
        open()->query(QStringLiteral("SELECT * FROM NORQ.NoExiste"));
    } catch (const vb::Error& e) {
        esperado = e.number();
    }
    EXPECT_NE(esperado, 0);
    EXPECT_EQ(mala.error()->number(), esperado);
    EXPECT_TRUE(mala.rows() == nullptr || mala.rows()->recordCount() == 0);
}

TEST_P(StreamedReadTest, AProceduresRowsComeAsItsStatementsOrWhole)
{
    db::registerProcedure(QStringLiteral("NORQ.pr_Grande"), {{QStringLiteral("@Desde"), db::adParamInput, db::adInteger, 4}},
                          [](db::ProcedureCall& c) {
                              c.returnQuery(QStringLiteral("SELECT Grande_ID FROM NORQ.Grande WHERE Grande_ID >= ?"),
                                            {c.value(QStringLiteral("@Desde"))});
                          });
    db::registerProcedure(QStringLiteral("NORQ.pr_Armada"), {}, [](db::ProcedureCall& c) {
        c.rows = std::make_shared<db::Recordset>();
        c.rows->appendField(QStringLiteral("Uno"), db::adInteger);
        c.rows->appendRow({1});
        c.rows->appendRow({2});
    });
    db::StreamedRead porBloques({oleDb(), QString(), QStringLiteral("NORQ.pr_Grande"), {5001}, 30});
    db::StreamedRead armada({oleDb(), QString(), QStringLiteral("NORQ.pr_Armada"), {}, 30});
    esperaFin(porBloques);
    esperaFin(armada);
    ASSERT_FALSE(porBloques.error());
    EXPECT_EQ(porBloques.rows()->recordCount(), 5000);
    ASSERT_FALSE(armada.error());
    EXPECT_EQ(armada.rows()->recordCount(), 2);
    // Through the plain call, the procedure's statement gives its rows whole.
    EXPECT_EQ(open()->callProcedure(QStringLiteral("NORQ.pr_Grande"), {9001})->recordCount(), 1000);
    db::unregisterProcedure(QStringLiteral("pr_Grande"));
    db::unregisterProcedure(QStringLiteral("pr_Armada"));
}

// Reads kept on a reader per connection string: the same thread serves a string's reads, never
// another string's, and sees what was written since its last read; a stopped or failed read leaves
// it usable; closing ends them all.
TEST_P(StreamedReadTest, AKeptReaderServesItsOwnStringAndSeesWhatWasWrittenSince)
{
    QFile archivo(QDir(folder()).filePath(QStringLiteral("bdOtro.db")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly)); // empty: a new catalog
    archivo.close();
    const QString otra = oleDb(QStringLiteral("bdOtro"));
    db::Connection::open(otra)->execute(QStringLiteral("CREATE TABLE NORQ.Otra (Nombre varchar(10))"));
    db::Connection::open(otra)->execute(QStringLiteral("INSERT INTO NORQ.Otra VALUES ('OTRO')"));

    std::mutex mutex;
    std::map<QString, std::set<Qt::HANDLE>> hilos; // the reader threads each catalog was read on
    // Declared before the readers, so that it lets the observer go after they have ended.
    const struct SinObservador {
        ~SinObservador() { db::setStatementObserver({}); }
    } sinObservador;
    db::setStatementObserver([&](const QString& base, const QString&) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            const std::lock_guard<std::mutex> l(mutex);
            hilos[QFileInfo(base).fileName()].insert(QThread::currentThreadId());
        }
    });
    db::ReaderPool lectores;
    const auto lee = [&](const QString& cadena, const QString& sql) {
        db::StreamedRead::Source s = origen(sql);
        s.connectionString = cadena;
        s.readers = &lectores;
        db::StreamedRead lectura(s);
        esperaFin(lectura);
        EXPECT_TRUE(lectura.finished());
        return lectura.error() ? QVariant(lectura.error()->number()) : lectura.rows()->value(0);
    };
    const QString cuenta = QStringLiteral("SELECT count(*) FROM NORQ.Grande");

    EXPECT_EQ(lee(oleDb(), cuenta), QVariant(kFilas));
    open()->execute(QStringLiteral("INSERT INTO NORQ.Grande (Grande_ID) VALUES (20000)"));
    EXPECT_EQ(lee(oleDb(), cuenta), QVariant(kFilas + 1));
    EXPECT_EQ(lee(otra, QStringLiteral("SELECT Nombre FROM NORQ.Otra")), QVariant(QStringLiteral("OTRO")));
    // Each catalog only has its own table.
    EXPECT_NE(lee(oleDb(), QStringLiteral("SELECT Nombre FROM NORQ.Otra")).toInt(), 0);
    EXPECT_NE(lee(otra, cuenta).toInt(), 0);
    if (GetParam() == db::EmbeddedAccess::Direct) {
        db::StreamedRead::Source s = origen(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000000) "
            "SELECT count(*) FROM n"));
        s.readers = &lectores;
        db::StreamedRead larga(s);
        QTimer::singleShot(50, [&] { larga.stop(); });
        esperaFin(larga);
        EXPECT_TRUE(larga.stopped());
    }
    EXPECT_EQ(lee(oleDb(), cuenta), QVariant(kFilas + 1));
    EXPECT_EQ(lectores.readerCount(), 2u);
    {
        const std::lock_guard<std::mutex> l(mutex);
        ASSERT_EQ(hilos[QStringLiteral("bdPrueba.db")].size(), 1u);
        ASSERT_EQ(hilos[QStringLiteral("bdOtro.db")].size(), 1u);
        EXPECT_NE(*hilos[QStringLiteral("bdPrueba.db")].begin(), *hilos[QStringLiteral("bdOtro.db")].begin());
    }

    lectores.closeAll();
    EXPECT_EQ(lectores.readerCount(), 0u);
    EXPECT_EQ(lee(oleDb(), cuenta), QVariant(kFilas + 1));
}
