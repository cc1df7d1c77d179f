/*
 * Exercises q::Pasos, a list of steps built with accion and si and run one of two ways. With
 * correr, each raised error goes to a handler whose integer answer decides the outcome. With
 * ejecutar, the answers here come from the scripted desktop's boxes. Respuestas scripts the
 * answers and Traza records which actions ran, making some fail a fixed number of times. The tests
 * cover branch choice, each answer code, the per-action retry bound, unbounded operator retries,
 * and errors that end the program.
 */
#include "startup/Pasos.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "startup/ManejaError.h"

#include <deque>
#include <gtest/gtest.h>
#include <stdexcept>

using q::Pasos;

namespace {

// A handler that answers from a script and counts the errors it saw.
struct Respuestas {
    std::deque<int> codigos;
    std::vector<int> errores;
    // Records each error number, then pops the next scripted code. The script must hold one code
    // for every error raised, since front() is taken without a check.
    Pasos::Manejador manejador()
    {
        return [this](const vb::Error& e) {
            errores.push_back(e.number());
            const int c = codigos.front();
            codigos.pop_front();
            return c;
        };
    }
};

// Records the actions that ran; "falla" actions raise error 53 the given number of times.
struct Traza {
    QStringList corridas;
    Pasos::Accion paso(const QString& nombre, int fallas = 0)
    {
        // The failure count lives in a shared_ptr so that copies of the action share it. The
        // postfix decrement means fallas 1 throws on the first call (sees 1) and runs cleanly on
        // the second (sees 0).
        auto restantes = std::make_shared<int>(fallas);
        return [this, nombre, restantes] {
            corridas << nombre;
            if ((*restantes)-- > 0)
                throw vb::Error(53, QStringLiteral("File not found"));
        };
    }
};

} // namespace

TEST(Pasos, RunsTestsAndTheirBranches)
{
    Traza t;
    Pasos p;
    p.accion(t.paso("a"));
    p.si([] { return true; }, [&](Pasos& s) { s.accion(t.paso("entonces1")); },
         [&](Pasos& s) { s.accion(t.paso("sino1")); });
    p.si([] { return false; }, [&](Pasos& s) { s.accion(t.paso("entonces2")); },
         [&](Pasos& s) { s.accion(t.paso("sino2")); });
    p.si([] { return false; }, [&](Pasos& s) { s.accion(t.paso("entonces3")); });
    p.accion(t.paso("z"));
    // Nothing throws here, so the handler's answer of 3 is never used.
    EXPECT_EQ(p.correr([](const vb::Error&) { return 3; }), Pasos::Fin::Completo);
    EXPECT_EQ(t.corridas, QStringList({"a", "entonces1", "sino2", "z"}));
}

TEST(Pasos, ActsOnTheAnswer)
{
    struct Caso {
        int respuesta;
        Pasos::Fin fin;
        QStringList corridas;
    };
    // Action b fails once. Answer 4 runs b again; 5 skips it and goes on to c; 3, 1, 2 and 0 stop
    // after b.
    for (const Caso& c :
         {Caso{4, Pasos::Fin::Completo, {"a", "b", "b", "c"}}, Caso{5, Pasos::Fin::Completo, {"a", "b", "c"}},
          Caso{3, Pasos::Fin::Detenido, {"a", "b"}}, Caso{1, Pasos::Fin::Detenido, {"a", "b"}},
          Caso{2, Pasos::Fin::Detenido, {"a", "b"}}, Caso{0, Pasos::Fin::Detenido, {"a", "b"}}}) {
        Traza t;
        Respuestas r{{c.respuesta}, {}};
        Pasos p;
        p.accion(t.paso("a"));
        p.accion(t.paso("b", 1));
        p.accion(t.paso("c"));
        EXPECT_EQ(p.correr(r.manejador()), c.fin) << c.respuesta;
        EXPECT_EQ(t.corridas, c.corridas) << c.respuesta;
        // Every case sees exactly one error, number 53, because b fails only once and every answer
        // is read once.
        EXPECT_EQ(r.errores, std::vector<int>{53});
    }
}

TEST(Pasos, GoingOnAfterAFailedTestEntersItsThenBranch)
{
    Traza t;
    Respuestas r{{5}, {}};
    Pasos p;
    // The condition itself throws. Answer 5 then goes on into the then branch, and the step after
    // the si still runs.
    p.si([]() -> bool { throw vb::Error(vb::errTypeMismatch); },
         [&](Pasos& s) { s.accion(t.paso("entonces")); }, [&](Pasos& s) { s.accion(t.paso("sino")); });
    p.accion(t.paso("despues"));
    EXPECT_EQ(p.correr(r.manejador()), Pasos::Fin::Completo);
    EXPECT_EQ(t.corridas, QStringList({"entonces", "despues"}));
}

TEST(Pasos, RetriesOfOneActionAreBounded)
{
    // 3316 answers "retry" without asking: an action that keeps failing would loop for ever.
    desktop::ScriptedDesktop desk;
    int veces = 0;
    Pasos p;
    p.accion([&] {
        ++veces;
        throw vb::Error(3316, QStringLiteral("fuera de rango"));
    });
    p.accion([&] { FAIL() << "start-up must stop"; });
    EXPECT_EQ(p.correr([](const vb::Error& e) { return q::fncManejaError(e); }), Pasos::Fin::Detenido);
    // The action runs once plus kReintentosMaximos retries, with one box per run, and the run ends
    // Detenido. The FAIL in the next action proves it never ran.
    EXPECT_EQ(veces, 1 + Pasos::kReintentosMaximos);
    EXPECT_EQ(desk.messages().size(), std::size_t(1 + Pasos::kReintentosMaximos));

    // The count is per action: separate actions each get their own retries.
    Traza t;
    Respuestas r{{4, 4, 4, 4, 4, 4}, {}};
    Pasos q2;
    q2.accion(t.paso("a", 3));
    q2.accion(t.paso("b", 3));
    EXPECT_EQ(q2.correr(r.manejador()), Pasos::Fin::Completo);
    // Each action fails three times and is retried three times, so 4 + 4 = 8 runs. This completes
    // only if the bound allows at least three retries per action.
    EXPECT_EQ(t.corridas.size(), 8);
}

TEST(Pasos, TheOperatorsRetryIsNotBounded)
{
    // A file error asks: each Retry runs the action again, however many, until it works.
    const int fallas = Pasos::kReintentosMaximos + 3;
    desktop::ScriptedDesktop desk;
    for (int n = 0; n < fallas; ++n)
        desk.answer(desktop::vbRetry);
    Traza t;
    Pasos p;
    p.accion(t.paso("archivo", fallas));
    p.accion(t.paso("despues"));
    p.ejecutar();
    // There are fallas failing runs, one successful run, and then "despues". The unused count of 0
    // shows every scripted Retry was consumed.
    EXPECT_EQ(t.corridas.size(), fallas + 2);
    EXPECT_EQ(t.corridas.last(), QStringLiteral("despues"));
    EXPECT_EQ(desk.messages().size(), std::size_t(fallas));
    EXPECT_EQ(desk.unused(), 0u);
}

TEST(Pasos, AFailureBelowTheRuntimeReachesTheHandler)
{
    desktop::ScriptedDesktop desk;
    Pasos p;
    p.accion([] { throw std::out_of_range("vector index"); });
    // An exception that is not a vb::Error still reaches the handler. The handler shows the
    // internal-error box and ends the program.
    EXPECT_THROW(p.ejecutar(), desktop::Terminated);
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages().front().title, QStringLiteral("Error interno del Sistema!!!"));
}

TEST(Pasos, EndingTheProgramIsNotTrappedAndStoppingEndsIt)
{
    Pasos termina;
    termina.accion([] { desktop::terminate(7); });
    // Termination passes through correr, even though this handler would answer 5 to any trapped
    // error.
    EXPECT_THROW(termina.correr([](const vb::Error&) { return 5; }), desktop::Terminated);

    desktop::ScriptedDesktop desk;
    Pasos p;
    p.accion([] { throw vb::Error(vb::errSubscript); });
    // A try/catch is used instead of EXPECT_THROW so the box raised before the end can be checked
    // afterwards.
    try {
        p.ejecutar();
        FAIL() << "the program must end";
    } catch (const desktop::Terminated&) {
    }
    ASSERT_EQ(desk.messages().size(), 1u);
    EXPECT_EQ(desk.messages().front().title, QStringLiteral("Error de Programa!!!"));
}
