#pragma once

#include "ui/Form.h"
#include "ui_Berechng.h"

#include <filesystem>

namespace dorun::ui {

// The date calculator: the household's counts on any date, and the date of a given count.
class TForm2 : public Form, public Ui::TForm2 {
    Q_OBJECT
  public:
    explicit TForm2(QWidget *parent = nullptr);

    // Name label, count field and unit label of person 1..4.
    PersonRowControls PersonRow(int person) const;

    // Runs once at start-up, after the reference Form2 has been set.
    void FormCreate();
    void FertigClick();
    void EinstellungenClick();
    void infoclick();

  protected:
    void FormClose() override;

  private:
    // The calculator's first refresh (caption, month panel and date field) at creation.
    void RefreshAtCreation();
};

extern TForm2 *Form2;

// The settings file of the user: $XDG_CONFIG_HOME/dorun/DORUN.INI, by default
// ~/.config/dorun/DORUN.INI.
std::filesystem::path UserSettingsFile();
// The settings file the program reads and writes; tests give a temporary one.
void SetSettingsFile(std::filesystem::path file);
const std::filesystem::path &SettingsFile();

// Reads the settings file into Haushalt, writes the names into the main and calculator
// windows, and runs the anniversary reminder when it is on. Fails on the first failing step.
void LoadSettings();
// Names and row visibility of the four persons in the main and calculator windows.
void ApplyNames();

} // namespace dorun::ui
