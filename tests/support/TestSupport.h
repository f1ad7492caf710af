// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"
#include "household/MessageBoxes.h"
#include "household/Settings.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace dorun::testing {

// Fixes Date() to the given day for the lifetime of the object.
class FixedToday {
  public:
    explicit FixedToday(std::chrono::year_month_day day) { set(day); }
    FixedToday(int y, unsigned m, unsigned d)
        : FixedToday(std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}) {}
    ~FixedToday() { SetTodayFunction({}); }
    FixedToday(const FixedToday &) = delete;
    FixedToday &operator=(const FixedToday &) = delete;

    void set(std::chrono::year_month_day day) {
        SetTodayFunction([day] { return day; });
    }
};

// Writes the settings file of a household of up to four persons (names and birth dates as the
// settings window gives them) married on 1 January 2000, without a reminder.
inline void writeHousehold(const std::filesystem::path &file,
                           const std::array<std::string, 4> &names,
                           const std::array<std::string, 4> &birthDates) {
    SettingsValues values;
    values.names = names;
    values.birthDates = birthDates;
    values.weddingDate = "01.01.2000";
    values.leadDays = "0";
    WriteSettings(file, values);
}

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
};

// Records every box instead of showing it. A question is recorded as a box of the kind
// Question and answered with the next of answers, "Ja" (true) once they are used up.
class RecordingMessageBoxes : public MessageBoxes {
  public:
    void show(MessageKind kind, const std::string &caption, const std::string &text) override {
        shown.push_back({kind, caption, text});
    }
    bool ask(const std::string &caption, const std::string &text) override {
        shown.push_back({MessageKind::Question, caption, text});
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<ShownMessage> shown;
    std::vector<bool> answers;
};

} // namespace dorun::testing
