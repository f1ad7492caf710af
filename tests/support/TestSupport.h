// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"
#include "household/MessageBoxes.h"

#include <chrono>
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

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
};

// Records every box instead of showing it.
class RecordingMessageBoxes : public MessageBoxes {
  public:
    void show(MessageKind kind, const std::string &caption, const std::string &text) override {
        shown.push_back({kind, caption, text});
    }
    std::vector<ShownMessage> shown;
};

} // namespace dorun::testing
