// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Navigation.h"

#include "household/Calendar.h"
#include "household/Haushalt.h"
#include "household/Reminder.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/ErrorGuard.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/SettingsLocation.h"
#include "ui/controls/QtText.h"

namespace dorun::ui {

namespace {

FileStamp haushaltSource;

// The calendar file follows every state of the settings file the windows take in, also one
// with a date the reload refuses. A problem with it goes to standard error: it is no window's
// matter, and a box at every start would be more than it is worth.
void KeepCalendarFileCurrent() {
    if (const std::optional<std::string> problem =
            KeepCalendarCurrent(SettingsFile(), CalendarFile()))
        qWarning("%s", problem->c_str());
}

// Writes each person's name with the window's words after it and hides the rows of absent
// persons.
template <class CountControl>
void applyNamesTo(const PersonRows<CountControl> &rows, const char *words) {
    for (int person = 1; person <= PersonCount; ++person) {
        const std::string &name = PersonName(Haushalt, person);
        rows[person - 1].name->setText(qText(name) + QLatin1String(words));
        rows[person - 1].setShown(!name.empty());
    }
}

} // namespace

void EndProgram() { Form1->close(); }

void ShowCalculator() {
    Form1->setStayOnTop(false);
    Form1->hide();
    Form2->ShowForm();
}

void ShowInfoFromMainWindow() {
    Form1->hide();
    InfoBox->ShowForm();
}

void ShowInfoFromCalculator() {
    Form2->hide();
    InfoBox->ShowForm();
}

void EndProgramFromCalculator() {
    Form2->close();
    Form1->close();
}

void BackFromCalculator() { Form1->ShowForm(); }

void ShowSettings() { Form3->ShowForm(); }

void LeaveSettings() {
    Form2->recentre();
    Form3->close();
}

void CloseInfo() {
    InfoBox->close();
    Form1->ShowForm();
}

void BackFromInfo() {
    Form1->ShowForm();
    Form2->close();
}

void LoadSettings() {
    KeepCalendarFileCurrent();
    // Taken before the file is read: a change in between makes the stamp older than what
    // Haushalt holds, so a later save asks once too often, never once too seldom.
    haushaltSource = TakeFileStamp(SettingsFile());
    ReadHaushalt(SettingsFile(), CurrentMessageBoxes());
    ApplyNames();
    if (Haushalt.Warnen) {
        AnniversaryReminder(CurrentMessageBoxes());
    }
}

const FileStamp &HaushaltSource() { return haushaltSource; }

void ApplyNames() {
    applyNamesTo(Form1->personRows(), " ist heute");
    applyNamesTo(Form2->personRows(), " ist dann");
    // The count field's own name for assistive tools: whose count it is.
    const PersonRows<QLineEdit> rows = Form2->personRows();
    for (int person = 1; person <= PersonCount; ++person) {
        rows[person - 1].count->setAccessibleName(qText(PersonName(Haushalt, person)) +
                                                  QStringLiteral(", Tage dann"));
    }
}

void SaveSettings(const SettingsValues &values) {
    WriteSettings(SettingsFile(), values);
    LoadSettings();
    LeaveSettings();
}

QPoint CalculatorPlace() { return Form2->pos(); }

} // namespace dorun::ui
