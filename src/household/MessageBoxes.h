// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace dorun {

enum class MessageKind { Warning, Information, Error, Question };

// Where the model's warnings and information go. The program shows a modal box and returns
// when the user has closed it; tests record what was shown.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual void show(MessageKind kind, const std::string &caption, const std::string &text) = 0;
    // A question with the buttons "Ja" and "Nein"; true for "Ja". Closing the box any other
    // way answers "Nein".
    virtual bool ask(const std::string &caption, const std::string &text) = 0;
};

} // namespace dorun
