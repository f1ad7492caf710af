// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace dorun {

// Every failure the program reports carries the text its error box shows (without the
// full stop, which the box adds). The model raises them; only the windows' guard catches.
class DorunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text that is not a date or not an integer, or a date outside the calendar's range.
class EConvertError : public DorunError {
  public:
    using DorunError::DorunError;
};

// A day count that does not fit a signed 32-bit integer.
class EInvalidOp : public DorunError {
  public:
    EInvalidOp() : DorunError("Fehler bei Gleitkomma-Operation") {}
};

// A write to the settings file that the system refused.
class EWriteError : public DorunError {
  public:
    using DorunError::DorunError;
};

} // namespace dorun
