// Several processes on one embedded database: the writer's transaction and its numbering hold when
// a process dies in the middle of a store, and when eight of them store at once.
#include "VentanaOrden.h"

#include "orders/GrabaConsumo.h"
#include "orders/GrabaInternacion.h"
#include "refdb/RefDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace q;
using namespace testordenes;

namespace {

// Runs `f` in a child process that ends with its result, without the parent's exit handlers.
template <typename F> pid_t enHijo(F&& f)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = f();
        } catch (...) {
        }
        _exit(rc);
    }
    return pid;
}

int espera(pid_t pid)
{
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
}

// Orders whose rows are not exactly `lineas`, or do not share one operator.
QString ordenesIncompletas(int lineas)
{
    return QStringLiteral("SELECT count(*) FROM (SELECT Nro_Orden FROM Consumo GROUP BY Nro_Orden "
                          "HAVING count(*) <> %1 OR count(DISTINCT nro_operador) <> 1)")
        .arg(lineas);
}

using Concurrencia = ConOrdenes;

TEST_F(Concurrencia, AProcessKilledInTheMiddleOfAStoreLeavesOnlyWholeOrdersAndTheNextStoreWorks)
{
    Ambulatoria v;
    v.lineas(7);
    const QString diario = base.archivo(kOS) + QStringLiteral("-journal");
    bool muertoEnMedio = false;
    for (int intento = 0; intento < 30 && !muertoEnMedio; ++intento) {
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const pid_t pid = enHijo([&] {
            close(tubo[0]);
            for (;;) {
                int nro = 0;
                prdGrabaConsumo(nro, 1, 0, 12, 3);
                if (estado().gErrNro2 != 0 || write(tubo[1], "x", 1) != 1)
                    return 1;
            }
        });
        close(tubo[1]);
        // Some orders stored whole first; then the kill falls while the next store's transaction is
        // open (its journal exists), a little later on each attempt so it meets different statements.
        char byte;
        for (int hechas = 0; hechas < 3 && read(tubo[0], &byte, 1) == 1; ++hechas) {
        }
        QElapsedTimer reloj;
        reloj.start();
        while (!QFileInfo::exists(diario) && reloj.elapsed() < 20000) {
        }
        usleep(static_cast<useconds_t>((intento * 137) % 1500));
        kill(pid, SIGKILL);
        EXPECT_EQ(espera(pid), -SIGKILL);
        close(tubo[0]);
        muertoEnMedio = QFileInfo(diario).size() > 0;
    }
    EXPECT_TRUE(muertoEnMedio) << "no kill fell inside a store";

    const int ordenes = entero(QStringLiteral("SELECT count(DISTINCT Nro_Orden) FROM Consumo"));
    EXPECT_GE(ordenes, 3);
    EXPECT_EQ(entero(ordenesIncompletas(7)), 0);
    EXPECT_EQ(contador(), 1000 + ordenes); // a killed store gave its number back
    int nro = 0;
    prdGrabaConsumo(nro, 1, 0, 12, 3);
    EXPECT_EQ(estado().gErrNro2, 0) << estado().gErrTexto2.toStdString();
    EXPECT_EQ(nro, 1000 + ordenes);
    EXPECT_EQ(filas(nro), 7);
}

// A program killed at any moment of a store, the version stamp's statement and the commit included,
// leaves every order it stored with its stamp: an order without one would be entered again by an
// operator who saw nothing printed. The kills sweep the whole of one store, each attempt a little
// later after the end of the previous one.
TEST_F(Concurrencia, KillsTimedInsideTheVersionStampLeaveNoOrderWithoutItsStamp)
{
    const struct {
        const char* escritor;
        std::function<std::function<void()>()> prepara; // the window the writer reads; the store
    } casos[] = {
        {"ambulatory",
         [] {
             auto v = std::make_shared<Ambulatoria>();
             v->lineas(7);
             return [v] {
                 int nro = 0;
                 prdGrabaConsumo(nro, 1, 0, 12, 3);
             };
         }},
        {"internment",
         [] {
             auto v = std::make_shared<Internacion>();
             return [v] {
                 int nro = 0;
                 prdGrabaInternacion(nro, 1, 9, 12, 3);
             };
         }},
    };
    constexpr int kIntentos = 25;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escritor);
        const std::function<void()> graba = c.prepara();
        qint64 unaVez = 0; // nanoseconds of one store, from the first attempt's
        for (int intento = 0; intento < kIntentos; ++intento) {
            int tubo[2];
            ASSERT_EQ(pipe(tubo), 0);
            const pid_t pid = enHijo([&] {
                close(tubo[0]);
                for (;;) {
                    graba();
                    if (estado().gErrNro2 != 0 || write(tubo[1], "x", 1) != 1)
                        return 1;
                }
            });
            close(tubo[1]);
            // Some stores end first; the kill falls that fraction of one store after the end of the
            // last of them.
            char byte;
            std::vector<qint64> fines;
            QElapsedTimer reloj;
            reloj.start();
            const std::size_t esperadas = unaVez == 0 ? 4 : 1;
            while (fines.size() < esperadas && read(tubo[0], &byte, 1) == 1)
                fines.push_back(reloj.nsecsElapsed());
            ASSERT_EQ(fines.size(), esperadas);
            if (unaVez == 0)
                unaVez = (fines[3] - fines[0]) / 3;
            usleep(static_cast<useconds_t>(unaVez * (intento + 1) / kIntentos / 1000));
            kill(pid, SIGKILL);
            EXPECT_EQ(espera(pid), -SIGKILL);
            close(tubo[0]);
        }
        EXPECT_EQ(entero(QStringLiteral("SELECT count(DISTINCT Nro_Orden) FROM Consumo c WHERE NOT EXISTS "
                                        "(SELECT 1 FROM AutVersion a WHERE a.Nro_Orden = c.Nro_Orden)")),
                  0);
        EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM AutVersion a WHERE NOT EXISTS (SELECT 1 FROM "
                                        "Consumo c WHERE c.Nro_Orden = a.Nro_Orden)")),
                  0);
        EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM AutVersion")),
                  entero(QStringLiteral("SELECT count(DISTINCT Nro_Orden) FROM Consumo")));
    }
}

TEST_F(Concurrencia, EightProcessesStoringFiveHundredOrdersEachNeverShareANumberNorLoseALine)
{
    constexpr int kProcesos = 8;
    constexpr int kOrdenes = 500;
    // The catalog on a memory file system where there is one: what is under test is the locking and
    // the numbering, not how fast a busy disk flushes 4,000 commits.
    QTemporaryDir memoria(QDir(QStringLiteral("/dev/shm")).exists()
                              ? QStringLiteral("/dev/shm/ordenes-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/ordenes-XXXXXX"));
    ASSERT_TRUE(QFile::copy(base.archivo(kOS), refdb::archivoCatalogo(memoria.path(), kOS)));
    estado().gConexion = refdb::cadenaConexion(memoria.path(), kOS);
    const auto entero = [&](const QString& sql) {
        return db::Connection::open(estado().gConexion)->query(sql)->value(0).toInt();
    };
    const auto contador = [&] {
        return entero(QStringLiteral("SELECT Nro_Orden FROM NORQ.tsucursal WHERE cod_sucursal = 1"));
    };
    Ambulatoria v;
    v.lineas(2);
    const int observa = Ambulatoria::col("Observa");
    std::vector<pid_t> hijos;
    for (int p = 1; p <= kProcesos; ++p) {
        hijos.push_back(enHijo([&, p] {
            for (int i = 0; i < kOrdenes; ++i) {
                for (int l = 0; l < 2; ++l)
                    v.grilla->topLevelItem(l)->setText(observa, QStringLiteral("o%1 l%2").arg(i).arg(l));
                int nro = 0;
                prdGrabaConsumo(nro, 1, 0, p, 3);
                if (estado().gErrNro2 != 0 || nro == 0) {
                    std::fprintf(stderr, "process %d, order %d: %s\n", p, i,
                                 estado().gErrTexto2.toLocal8Bit().constData());
                    return 1;
                }
            }
            return 0;
        }));
    }
    for (const pid_t pid : hijos)
        EXPECT_EQ(espera(pid), 0);

    EXPECT_EQ(entero(QStringLiteral("SELECT count(DISTINCT Nro_Orden) FROM Consumo")), kProcesos * kOrdenes);
    EXPECT_EQ(entero(QStringLiteral("SELECT count(*) FROM Consumo")), kProcesos * kOrdenes * 2);
    EXPECT_EQ(entero(ordenesIncompletas(2)), 0);
    // Every process's every line is there once.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Consumo GROUP BY nro_operador, Observa "
                              "HAVING count(*) = 1)")),
        kProcesos * kOrdenes * 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT min(Nro_Orden) FROM Consumo")), 1000);
    EXPECT_EQ(entero(QStringLiteral("SELECT max(Nro_Orden) FROM Consumo")), 1000 + kProcesos * kOrdenes - 1);
    EXPECT_EQ(contador(), 1000 + kProcesos * kOrdenes);
}

} // namespace
