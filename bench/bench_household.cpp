// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows call on every refresh: day counts, the date texts, date parsing; a save
// of the settings; the calendar file after a save and at start-up; and the reload and save of
// settings files from 1 KiB to 16 MiB, with the peak of the memory they take.
#include "household/Calendar.h"
#include "household/DateModel.h"
#include "household/DayArithmetic.h"
#include "household/HouseholdDays.h"
#include "household/Numbers.h"
#include "household/ProfileText.h"
#include "household/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <malloc.h>

namespace {

// The bytes the program holds on the heap now, and the most it held since the last
// resetHeapPeak(): every allocation of this program goes through the operators below.
std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void *allocate(std::size_t size) {
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const std::size_t now = heapNow += malloc_usable_size(block);
    for (std::size_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);)
        ;
    return block;
}

void release(void *block) noexcept {
    if (!block)
        return;
    heapNow -= malloc_usable_size(block);
    std::free(block);
}

std::size_t resetHeapPeak() { return heapPeak = heapNow.load(); }

} // namespace

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void operator delete(void *block) noexcept { release(block); }
void operator delete[](void *block) noexcept { release(block); }
void operator delete(void *block, std::size_t) noexcept { release(block); }
void operator delete[](void *block, std::size_t) noexcept { release(block); }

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

SettingsValues sampleValues() {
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
    return values;
}

void BM_WriteSettings100Lines(benchmark::State &state) {
    char folderTemplate[] = "/tmp/dorun-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    const std::filesystem::path file = folder / "DORUN.INI";
    std::ofstream(file, std::ios::binary) << hundredLines();
    const SettingsValues values = sampleValues();
    for (auto _ : state)
        WriteSettings(file, values);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteSettings100Lines);

// The calendar of a household of three persons and a marriage (some 150 events, with alarms),
// built and written out by libical.
void BM_HouseholdCalendar(benchmark::State &state) {
    const HouseholdDates dates = ReadHouseholdDates(ProfileText(hundredLines()));
    for (auto _ : state)
        benchmark::DoNotOptimize(HouseholdCalendar(dates, 1709640000));
}
BENCHMARK(BM_HouseholdCalendar);

// What start-up adds for the calendar file when it is current already: the settings read, the
// calendar built and compared with the file, nothing written.
void BM_KeepCalendarCurrentUnchanged(benchmark::State &state) {
    char folderTemplate[] = "/tmp/dorun-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    const std::filesystem::path settings = folder / "DORUN.INI";
    const std::filesystem::path calendar = folder / "dorun.ics";
    std::ofstream(settings, std::ios::binary) << hundredLines();
    KeepCalendarCurrent(settings, calendar);
    for (auto _ : state)
        benchmark::DoNotOptimize(KeepCalendarCurrent(settings, calendar));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeepCalendarCurrentUnchanged);

class NoBoxes : public MessageBoxes {
  public:
    void show(MessageKind, const std::string &, const std::string &) override {}
    bool ask(const std::string &, const std::string &) override { return false; }
};

// A settings file of the given size: the fifteen keys as sampleValues() saves them, then
// blank lines (a file that something filled by mistake) or keys of others, which every save
// keeps. A save makes it at most four bytes longer.
enum class Filling { BlankLines, OtherKeys };

std::filesystem::path settingsFileOfSize(const std::filesystem::path &folder, std::size_t size,
                                         Filling filling) {
    std::string text = "[Namen]\nName1=Anna\nName2=Bernd\nName3=Clara\nName4=\n"
                       "Datum1=01.02.1960\nDatum2=24.12.1962\nDatum3=03.04.1990\nDatum4=\n"
                       "[Hochzeit]\nDatum=01.01.2000\nWarnen=1\nVoraus=14\n[Fenster_2]\n"
                       "Links=100\nOben=100\n[Fenster_3]\nLinks=510\nOben=215\n[Andere]\n";
    if (filling == Filling::BlankLines) {
        text.resize(size, '\n');
    } else {
        for (int i = 0; text.size() < size; ++i)
            text += "Notiz" + std::to_string(i) + "=ein Wert\n";
        text.resize(size);
    }
    const std::filesystem::path file = folder / "DORUN.INI";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Reloads or saves a file of state.range(0) bytes. The counters give the most heap the
// operation took above what the program held before it, in MiB and as a multiple of the
// file's size.
template <bool Save> void fileOfSize(benchmark::State &state, Filling filling) {
    char folderTemplate[] = "/tmp/dorun-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folderTemplate);
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path file = settingsFileOfSize(folder, size, filling);
    SettingsValues values = sampleValues();
    NoBoxes boxes;
    std::size_t above = 0;
    bool longName = false;
    for (auto _ : state) {
        const std::size_t before = resetHeapPeak();
        if constexpr (Save) {
            // A name of another length each time, so that all that follows it moves.
            longName = !longName;
            values.names[0] = longName ? "Annabell" : "Anna";
            WriteSettings(file, values);
        } else {
            ReadHaushalt(file, boxes);
        }
        above = std::max(above, heapPeak.load() - before);
    }
    state.counters["peak_heap_MiB"] = double(above) / (1 << 20);
    state.counters["peak_heap_per_file_size"] = double(above) / double(size);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
    std::filesystem::remove_all(folder);
}

// 16 MiB less the four bytes a save may add: the largest file a save takes.
void sizes(benchmark::internal::Benchmark *bench) {
    bench->Arg(1 << 10)->Arg(1 << 20)->Arg((16 << 20) - 4)->Unit(benchmark::kMillisecond);
}

void BM_ReadHaushaltBlankLines(benchmark::State &state) {
    fileOfSize<false>(state, Filling::BlankLines);
}
BENCHMARK(BM_ReadHaushaltBlankLines)->Apply(sizes);

void BM_WriteSettingsBlankLines(benchmark::State &state) {
    fileOfSize<true>(state, Filling::BlankLines);
}
BENCHMARK(BM_WriteSettingsBlankLines)->Apply(sizes);

void BM_ReadHaushaltOtherKeys(benchmark::State &state) {
    fileOfSize<false>(state, Filling::OtherKeys);
}
BENCHMARK(BM_ReadHaushaltOtherKeys)->Apply(sizes);

void BM_WriteSettingsOtherKeys(benchmark::State &state) {
    fileOfSize<true>(state, Filling::OtherKeys);
}
BENCHMARK(BM_WriteSettingsOtherKeys)->Apply(sizes);

} // namespace
