// Cost of the spell check of an input line, which runs again at each key the user types.
//
// BM_CheckLine   one line of 187 characters (the longest a room line takes): French words, two
//                misspelt ones, smileys, a face, a numbered picture, a nickname and an address.
//                counters: cold_us (every word asked of the dictionary), warm_us (answers
//                remembered, as when the user types), baseline_us (the same line split into
//                lower-case words, measured in the same run) and the ratios to it; goal: cold_us
//                well under 1000 (budget_fraction = cold_us / 1000 µs).

#include "SpellChecker.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString line187()
{
    QString text = u"Salut Zoubida :) tu viens ce soir au cinéma avec nous ? On se retrouve devant la gare "
                   u"vers huit heures :-) sinon regarde www.exemple.fr pour les horaires, bisous @042 et a "
                   u"bientot mdr"_s;
    text.resize(187, u'.');
    return text;
}

void BM_CheckLine(benchmark::State &state)
{
    QTemporaryDir dir;
    SpellChecker checker(dir.filePath(u"dictionnaire.qel"_s));
    if (!checker.load()) {
        state.SkipWithError("no French dictionary (hunspell-fr)");
        return;
    }
    checker.setNicknames({u"Zoubida"_s, u"Kev_93"_s});
    const QString text = line187();
    double coldNs = 0, warmNs = 0, baseNs = 0;
    qsizetype found = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        checker.forgetAnswers();
        timer.start();
        const auto cold = checker.misspelt(text);
        const double coldThis = double(timer.nsecsElapsed());
        coldNs += coldThis;

        timer.start();
        const auto warm = checker.misspelt(text);
        warmNs += double(timer.nsecsElapsed());

        timer.start();
        const QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
        baseNs += double(timer.nsecsElapsed());

        found = cold.size() + warm.size();
        benchmark::DoNotOptimize(words);
        state.SetIterationTime(coldThis / 1e9);
    }
    const double n = double(state.iterations());
    state.counters["cold_us"] = coldNs / n / 1000;
    state.counters["warm_us"] = warmNs / n / 1000;
    state.counters["baseline_us"] = baseNs / n / 1000;
    state.counters["cold_ratio"] = coldNs / baseNs;
    state.counters["warm_ratio"] = warmNs / baseNs;
    state.counters["budget_fraction"] = coldNs / n / 1e6;
    state.counters["misspelt"] = double(found) / 2;
    std::printf("spell check of a %lld-character line: %.1f us cold, %.1f us warm (baseline split %.1f us)\n",
                static_cast<long long>(text.size()), coldNs / n / 1000, warmNs / n / 1000, baseNs / n / 1000);
}

} // namespace

BENCHMARK(BM_CheckLine)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
