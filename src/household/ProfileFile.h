// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dorun {

// An INI file read and written key by key. Every call opens the file, does its work and lets
// it go; a write replaces the whole file atomically. Section and key names match without
// regard to case, blanks around names and values are dropped, a value in double quotes loses
// them, unknown lines survive writes. Values are UTF-8; a file that is not UTF-8 is read as
// Windows-1252.
class ProfileFile {
  public:
    // displayName is how failure messages name the file.
    explicit ProfileFile(std::filesystem::path path, std::string displayName = "DORUN.INI");

    // The stored value (at most 1023 characters), or fallback when the file, the section or
    // the key is missing or cannot be read.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    // Throws EWriteError "Kann nicht nach <displayName> schreiben" when the write fails; the
    // file is then left as it was.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  private:
    std::filesystem::path path_;
    std::string displayName_;
};

} // namespace dorun
