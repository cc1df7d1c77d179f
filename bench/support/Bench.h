#pragma once
// What every benchmark program shares: the Qt and Google Benchmark start-up, and the timing of the
// interleaved rounds each program prints its ratios from. Header only: bench/CMakeLists.txt makes a
// program of every .cpp in bench/.
#include "platform/db/LocalZone.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

// The widgets go to the offscreen platform unless the caller chose one; the benchmark table runs
// at construction, and the application lives on for the program's own rounds.
// A program without a table of its own (`tabla` false) runs none: Google Benchmark would only say
// that nothing matched.
class Arranque {
public:
    Arranque(int& argc, char** argv, bool tabla = true) : app_(offscreen(argc), argv)
    {
        if (!tabla)
            return;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

private:
    // Before the QApplication exists: the platform is chosen when it is built.
    static int& offscreen(int& argc)
    {
        qInstallMessageHandler(sinNotasDePlataforma);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        db::keepLocalZone(); // as the program does at start
        return argc;
    }

    // The offscreen platform says that it cannot raise a window or hint at its size, and Qt that
    // the session set no runtime folder: notes about where the benchmark runs, not about what it
    // measures. Every other message goes out as Qt would print it.
    static void sinNotasDePlataforma(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
    {
        if (texto.startsWith(QLatin1String("This plugin does not support")) ||
            texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tipo, contexto, texto)));
    }

    QApplication app_;
};

// Milliseconds that f takes.
template <typename F> double ms(F&& f)
{
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The program's side and the baseline measured in turns, round after round, the one that goes
// first changing from round to round, so that a change in the shared machine's load falls on both
// alike; R is the median of the rounds' ratios.
struct Rondas {
    std::vector<double> nuestro, base, razones;
    double n() const { return mediana(nuestro); }
    double b() const { return mediana(base); }
    double r() const { return mediana(razones); }
};

// `nuestro()` and `base()` each return the measure of one pass (milliseconds, bytes ...).
template <typename A, typename B> Rondas alterna(int rondas, A&& nuestro, B&& base)
{
    Rondas x;
    for (int i = 0; i < rondas; ++i) {
        if (i % 2 == 0) {
            x.nuestro.push_back(nuestro());
            x.base.push_back(base());
        } else {
            x.base.push_back(base());
            x.nuestro.push_back(nuestro());
        }
        x.razones.push_back(x.nuestro.back() / x.base.back());
    }
    return x;
}

// Both sides timed in milliseconds.
template <typename A, typename B> Rondas alternaMs(int rondas, A&& nuestro, B&& base)
{
    return alterna(
        rondas, [&] { return ms(nuestro); }, [&] { return ms(base); });
}

// The line that says what every R of the program is.
inline void explicaR(int rondas)
{
    std::printf("R: the median of %d rounds' ratios, the two sides taken in turns; each side's figure is "
                "its median\n",
                rondas);
}

// "what: 1.23 ms / 1.00 ms, R 1.23 (target <= 1.5)", the program's side first.
inline void figura(const char* que, const Rondas& x, double meta, const char* unidad = "ms", int ancho = 58)
{
    std::printf("%-*s %9.3f %s / %9.3f %s   R %.2f (target <= %g)\n", ancho, que, x.n(), unidad, x.b(),
                unidad, x.r(), meta);
    std::fflush(stdout); // a run cut short keeps the figures it measured
}

} // namespace bench
