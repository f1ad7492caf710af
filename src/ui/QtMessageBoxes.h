// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

namespace dorun::ui {

// The program's boxes: modal, with the icon of their kind and the single button "OK", which
// answers Enter and Escape; a question has "Ja" and "Nein", and Enter and Escape answer
// "Nein". Their parent is the program's active window, if there is one.
class QtMessageBoxes : public MessageBoxes {
  public:
    void show(MessageKind kind, const std::string &caption, const std::string &text) override;
    bool ask(const std::string &caption, const std::string &text) override;
};

} // namespace dorun::ui
