// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Info.h"

#include "ui/ErrorGuard.h"
#include "ui/controls/AutomaticDrag.h"
#include "ui/controls/BitBtn.h"

#include <QCoreApplication>
#include <QTextOption>

#include <array>

namespace dorun::ui {

namespace {

// The info text, line by line. Lines of a single blank are kept as they are.
const std::array<const char *, 26> InfoText = {
    "Tragen Sie Ihre persönlichen Daten nach dem Anklicken von:",
    "\"Individuell\" - \"Einstellungen\" ein, und klicken Sie dann auf \"Speichern\".",
    " ",
    "Sorry. Ich bin nicht kinderfeindlich. Aber mein Bedarf hörte bei zwei Kindern auf.",
    "Wer mehr Namen eingetragen haben will, kann mir schreiben.",
    " ",
    "",
    "",
    "",
    " ",
    "",
    "Ein \"Dankeschön\" für dieses Programm ist herzlich willkommen:",
    "Wer dieses Programm benutzt, schickt bitte eine Postkarte seines Heimatortes",
    "unter Angabe der Versionsnummer und Quelle, wo er DORUN.EXE gefunden hat, an:",
    " ",
    "Dorun-Projekt",
    "Musterstraße 1",
    "12345 Musterstadt",
    "Deutschland",
    " ",
    "Wer mir eine eMail schreibt, wird zusätzlich",
    "über die aktuellen Änderungen informiert:",
    " ",
    "Meine eMail-Adresse: dorun@example.org",
    " ",
    "",
};

} // namespace

TInfoBox::TInfoBox(QWidget *parent) : Form(parent) {
    buildControlsInFont(11, false);
    setupUi(this);
    setupForm();
    // The form holds the wording, the build the number: start-up announces it as the
    // application's version, the one --version states.
    Version->setText(Version->text().arg(QCoreApplication::applicationVersion()));

    const QPixmap smiling =
        SvgPixmap(QStringLiteral(":/pictures/smile.svg"), QSize(32, 32), devicePixelRatioF());
    const QPixmap laughing =
        SvgPixmap(QStringLiteral(":/pictures/laugh.svg"), QSize(32, 32), devicePixelRatioF());
    Image1->setPixmap(smiling);
    Image2->setPixmap(laughing);
    Image3->setPixmap(laughing);
    Image4->setPixmap(smiling);
    // A screen reader says the description after the title: the name, the version and the
    // notice, which no focus ever reaches.
    setAccessibleDescription(
        QStringList{Produktname->text(), Version->text(), Vermerk->text()}.join(
            QStringLiteral(". ")) +
        QLatin1Char('.'));

    // Every line centred, also the lines typed later.
    QTextOption centred = Memo1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Memo1->document()->setDefaultTextOption(centred);
    SetAutomaticDragMode(Memo1);
    Memo1->setFocus();

    OKButton->setDefault(true);
    connectGuarded(OKButton, &QPushButton::clicked, this, &TInfoBox::OKButtonClick);

    // The faces change sides from here to the end of the program, also while hidden.
    Timer1 = runningTimer("Timer1", 1000);
    connectGuarded(Timer1, &QTimer::timeout, this, &TInfoBox::Timer1Timer);
}

void TInfoBox::FormCreate() {
    // The whole text at once: the memo lays out its lines a single time.
    QStringList lines;
    for (const char *line : InfoText) {
        lines << QString::fromUtf8(line);
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // The text is read from its beginning.
    Memo1->moveCursor(QTextCursor::Start);
}

void TInfoBox::Timer1Timer() {
    // isHidden, not isVisible: the faces change also while the window is hidden. Only the two
    // places are repainted.
    Image1->setHidden(!Image1->isHidden());
    Image2->setHidden(!Image2->isHidden());
    Image3->setHidden(!Image3->isHidden());
    Image4->setHidden(!Image4->isHidden());
}

void TInfoBox::OKButtonClick() { emit closeRequested(); }

void TInfoBox::FormClose() { emit closed(); }

} // namespace dorun::ui
