// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows call on every refresh: day counts, the date texts, date parsing.
#include "household/DateModel.h"
#include "household/DayArithmetic.h"
#include "household/Numbers.h"

#include <benchmark/benchmark.h>

namespace {

using namespace dorun;

void BM_DaysOnDateText(benchmark::State &state) {
    const TDateTime reference = EncodeDate(2024, 3, 5);
    const TDateTime birth = EncodeDate(1960, 2, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DaysOnDateText(reference, birth));
}
BENCHMARK(BM_DaysOnDateText);

void BM_CaptionText(benchmark::State &state) {
    const TDateTime date = EncodeDate(2024, 3, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(DateCaption(date));
}
BENCHMARK(BM_CaptionText);

void BM_StrToDate(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToDate(" 05.03.2024"));
}
BENCHMARK(BM_StrToDate);

void BM_Val(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Val(" 12345"));
}
BENCHMARK(BM_Val);

} // namespace
