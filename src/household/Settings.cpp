// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/Settings.h"

#include "household/DateModel.h"
#include "household/Errors.h"
#include "household/Haushalt.h"
#include "household/Numbers.h"
#include "household/ProfileFile.h"

namespace dorun {

namespace {

std::string numbered(const char *key, int person) { return key + std::to_string(person); }

// Each step takes its key and stores it at once, so a date that is not a date stops the
// reading with the fields of the later steps as they were. Without a wedding date, warns when
// boxes are given.
void readInto(THaushalt &record, const ProfileText &ini, MessageBoxes *boxes) {
    ShortDateFormat = "dd.mm.yy";
    const std::string weddingDate = ini.ReadString("Hochzeit", "Datum", "");
    if (weddingDate.empty()) {
        if (boxes)
            boxes->show(MessageKind::Warning, "Warnung", MissingWeddingDateText);
    } else {
        record.HochDatum = StrToDate(weddingDate);
    }

    record.Warnen = ini.ReadString("Hochzeit", "Warnen", "0") == "1";
    record.Voraus = ini.ReadInteger("Hochzeit", "Voraus", 0);

    for (int person = 1; person <= PersonCount; ++person)
        PersonName(record, person) = ini.ReadString("Namen", numbered("Name", person), "");
    // A person without a name keeps the birth date the record had.
    for (int person = 1; person <= PersonCount; ++person)
        if (!PersonName(record, person).empty())
            PersonBirthDate(record, person) =
                StrToDate(ini.ReadString("Namen", numbered("Datum", person), ""));
}

} // namespace

// The file is read once, so a save by another program cannot come between two keys.
void ReadHaushalt(const std::filesystem::path &file, MessageBoxes &boxes) {
    readInto(Haushalt, ProfileFile(file).Load(), &boxes);
}

std::optional<THaushalt> ReadHaushaltAgain(const std::filesystem::path &file,
                                           const THaushalt &current) {
    const std::optional<ProfileText> ini = ProfileFile(file).LoadWhole();
    if (!ini)
        return std::nullopt;
    THaushalt record = current;
    try {
        readInto(record, *ini, nullptr);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
    return record;
}

bool WriteSettings(const std::filesystem::path &file, const SettingsValues &values,
                   FileStamp *expected) {
    // Converted before the file is touched, so that a text that is no integer writes nothing.
    const std::int32_t leadDays = StrToInt(values.leadDays);
    const auto writeKeys = [&](ProfileText &ini) {
        for (int person = 1; person <= PersonCount; ++person)
            ini.WriteString("Namen", numbered("Name", person), values.names[person - 1]);
        for (int person = 1; person <= PersonCount; ++person)
            ini.WriteString("Namen", numbered("Datum", person), values.birthDates[person - 1]);
        ini.WriteString("Hochzeit", "Datum", values.weddingDate);
        ini.WriteString("Hochzeit", "Warnen", values.remind ? "1" : "0");
        ini.WriteInteger("Hochzeit", "Voraus", leadDays);
        ini.WriteInteger("Fenster_2", "Links", values.calculatorLeft);
        ini.WriteInteger("Fenster_2", "Oben", values.calculatorTop);
        ini.WriteInteger("Fenster_3", "Links", values.settingsLeft);
        ini.WriteInteger("Fenster_3", "Oben", values.settingsTop);
    };
    return ProfileFile(file).Update(writeKeys, expected);
}

void CheckSettings(const SettingsValues &values) {
    StrToInt(values.leadDays);
    // ReadHaushalt warns about an empty wedding date instead of converting it.
    if (!values.weddingDate.empty())
        StrToDate(values.weddingDate);
    for (int person = 1; person <= PersonCount; ++person)
        if (!values.names[person - 1].empty())
            StrToDate(values.birthDates[person - 1]);
}

WindowPos ReadWindowPos(const std::filesystem::path &file) {
    const ProfileText ini = ProfileFile(file).Load();
    WindowPos pos;
    pos.left = ini.ReadInteger("Fenster_3", "Links", -1);
    pos.top = ini.ReadInteger("Fenster_3", "Oben", -1);
    return pos;
}

} // namespace dorun
