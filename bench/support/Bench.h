#pragma once
// What every benchmark program shares: the Qt and Google Benchmark start-up, and the timing of the
// interleaved rounds each program prints its ratios from. Header only: bench/CMakeLists.txt makes a
// program of every .cpp in bench/.
#include "platform/db/LocalZone.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace bench {

// The widgets go to the offscreen platform unless the caller chose one; the benchmark table runs
// at construction, and the application lives on for the program's own rounds.
class Arranque {
public:
    Arranque(int& argc, char** argv) : app_(offscreen(argc), argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

private:
    // Before the QApplication exists: the platform is chosen when it is built.
    static int& offscreen(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        db::keepLocalZone(); // as the program does at start
        return argc;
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
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
