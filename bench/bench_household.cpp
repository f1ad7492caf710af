// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows call on every refresh: day counts, the date texts, date parsing; and a
// save of the settings.
#include "household/DateModel.h"
#include "household/DayArithmetic.h"
#include "household/Numbers.h"
#include "household/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// A settings file of 100 lines: the program's fifteen keys among comments and keys of
// others, which every save keeps.
std::string hundredLines() {
    std::string text = "; Dorun\n[Namen]\nName1=Anna\nDatum1=01.02.1960\nName2=Bernd\n"
                       "Datum2=24.12.1962\nName3=\nDatum3=\nName4=\nDatum4=\n";
    for (int i = 0; i < 40; ++i)
        text += "Notiz" + std::to_string(i) + "=ein Wert, den das Programm nicht kennt\n";
    text += "[Hochzeit]\nDatum=01.01.2000\nWarnen=1\nVoraus=14\n[Fenster_2]\nLinks=100\n"
            "Oben=100\n[Fenster_3]\nLinks=510\nOben=215\n[Andere]\n";
    for (int i = 0; std::count(text.begin(), text.end(), '\n') < 100; ++i)
        text += "; Kommentar " + std::to_string(i) + "\n";
    return text;
}

void BM_WriteSettings100Lines(benchmark::State &state) {
    char folderTemplate[] = "/tmp/dorun-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    const std::filesystem::path file = folder / "DORUN.INI";
    std::ofstream(file, std::ios::binary) << hundredLines();
    SettingsValues values;
    values.names = {"Anna", "Bernd", "Clara", ""};
    values.birthDates = {"01.02.1960", "24.12.1962", "03.04.1990", ""};
    values.weddingDate = "01.01.2000";
    values.remind = true;
    values.leadDays = "14";
    values.calculatorLeft = 100;
    values.calculatorTop = 100;
    values.settingsLeft = 510;
    values.settingsTop = 215;
    for (auto _ : state)
        WriteSettings(file, values);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteSettings100Lines);

} // namespace
