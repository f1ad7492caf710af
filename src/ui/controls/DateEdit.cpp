// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/DateEdit.h"

#include "household/Errors.h"
#include "ui/ErrorGuard.h"
#include "ui/controls/BitBtn.h"
#include "ui/controls/DateEditAccessible.h"
#include "ui/controls/KeyboardEntry.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/QtText.h"
#include "ui/controls/TextRoom.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace dorun::ui {

namespace {

// In Qt's notation "0" is an optional digit; the separators are literals and part of the text.
const QString QtInputMask = QStringLiteral("00.00.0000;_");
constexpr QChar EmptyPosition = u'_';
constexpr QChar Separator = QChar(DateSeparator);
constexpr int DigitPositions = 8;
// Where the eight digit positions lie in the ten characters.
constexpr std::array<int, DigitPositions> DigitIndex = {0, 1, 3, 4, 6, 7, 8, 9};
// Day, month and year: their first digit position and their length.
struct Part {
    int first;
    int length;
};
constexpr std::array<Part, 3> Parts = {{{0, 2}, {3, 2}, {6, 4}}};

} // namespace

DateDropDown::DateDropDown(QWidget *parent)
    : QFrame(parent, Qt::Popup), calendar_(new MonthCalendar), heading_(new QLabel) {
    setFrameShape(QFrame::Box);
    // A click outside closes the drop-down and does nothing else: a click on the field's
    // button closes it instead of opening it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setAccessibleName(QStringLiteral("Kalender"));

    heading_->setAlignment(Qt::AlignCenter);
    heading_->setTextFormat(Qt::PlainText);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);

    QToolButton *yearBack = navigationButton(QStringLiteral("year-back"), "Vorheriges Jahr");
    QToolButton *monthBack = navigationButton(QStringLiteral("month-back"), "Vorheriger Monat");
    QToolButton *monthForward = navigationButton(QStringLiteral("month-forward"), "Nächster Monat");
    QToolButton *yearForward = navigationButton(QStringLiteral("year-forward"), "Nächstes Jahr");
    connectGuarded(yearBack, &QToolButton::clicked, calendar_, &MonthCalendar::PrevYear);
    connectGuarded(monthBack, &QToolButton::clicked, calendar_, &MonthCalendar::PrevMonth);
    connectGuarded(monthForward, &QToolButton::clicked, calendar_, &MonthCalendar::NextMonth);
    connectGuarded(yearForward, &QToolButton::clicked, calendar_, &MonthCalendar::NextYear);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(yearBack);
    header->addWidget(monthBack);
    header->addWidget(heading_, 1);
    header->addWidget(monthForward);
    header->addWidget(yearForward);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(calendar_);
    calendar_->setMinimumSize(calendar_->sizeHint());

    connectGuarded(calendar_, &MonthCalendar::changed, this, &DateDropDown::showMonth);
    connectGuarded(calendar_, &MonthCalendar::picked, this, &DateDropDown::picked);
    showMonth();
}

void DateDropDown::showMonth() {
    heading_->setText(qText(FormatDateTime("mmmm yyyy", calendar_->CalendarDate())));
}

QToolButton *DateDropDown::navigationButton(const QString &picture, const QString &name) {
    auto *button = new QToolButton;
    button->setObjectName(picture);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(QIcon(SvgPixmap(QStringLiteral(":/pictures/%1.svg").arg(picture), QSize(16, 16),
                                    devicePixelRatioF())));
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

void DateDropDown::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit picked(calendar_->CalendarDate());
            break;
        default:
            QFrame::keyPressEvent(event);
            return;
        }
        event->accept();
    });
}

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    InstallDateEditAccessibles();
    setInputMask(QtInputMask);
    setAccessibleName(QStringLiteral("Datum"));
    button_->setObjectName(QStringLiteral("dropDownButton"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setIcon(QIcon(
        SvgPixmap(QStringLiteral(":/pictures/calendar.svg"), QSize(16, 16), devicePixelRatioF())));
    button_->setAccessibleName(QStringLiteral("Kalender öffnen"));
    connectGuarded(button_, &QToolButton::clicked, this, &DateEdit::openDropDown);
    placeButton();
}

void DateEdit::setDateText(const QString &text) {
    const QStringList parts = text.split(Separator);
    // Qt's mask keeps every character at its place only when empty positions are given as
    // its blank character; a blank would let the next digit slip forward.
    QString filled = QStringLiteral("__.__.____");
    for (int p = 0; p < int(Parts.size()) && p < parts.size(); ++p) {
        // The year takes whatever follows the second separator.
        const QString part = p < 2 ? parts[p] : parts.mid(2).join(Separator);
        const Part slot = Parts[p];
        const QString kept = part.right(slot.length);
        const int start = slot.first + slot.length - int(kept.size());
        for (int i = 0; i < kept.size(); ++i)
            if (isAsciiDigit(kept[i]))
                filled[start + i] = kept[i];
    }
    setText(filled);
}

QString DateEdit::dateText() const {
    const QString shown = displayText();
    QString digits;
    for (int index : DigitIndex)
        digits += shown[index];
    int first = 0;
    while (first < digits.size() && digits[first] == EmptyPosition)
        ++first;
    QString positions = digits.mid(first).rightJustified(DigitPositions, u' ');
    positions.replace(EmptyPosition, u' ');
    return positions.left(2) + Separator + positions.mid(2, 2) + Separator + positions.mid(4);
}

QString DateEdit::buttonHint() const { return button_->toolTip(); }

void DateEdit::setButtonHint(const QString &hint) {
    button_->setToolTip(hint);
    button_->setAccessibleName(hint);
}

bool DateEdit::isEntryIncomplete() const { return displayText().contains(EmptyPosition); }

TDateTime DateEdit::shownDate() const {
    try {
        // A date that parses lies in the calendar's range. Day 0 is the date of a person
        // never entered: no real date either.
        if (const TDateTime date = StrToDate(dateText().toStdString()); date != 0)
            return date;
    } catch (const EConvertError &) {
        // Not a date: the calendar opens on today.
    }
    return Date();
}

void DateEdit::openDropDown() {
    if (dropDown_)
        return;
    auto *dropDown = new DateDropDown(this);
    dropDown->setAttribute(Qt::WA_DeleteOnClose);
    dropDown->setFont(font());
    dropDown->calendar()->setCalendarDate(shownDate());
    connectGuarded(dropDown, &DateDropDown::picked, this, &DateEdit::pick);
    // Its closing, whichever way, is reported when it hides.
    dropDown->installEventFilter(this);
    dropDown_ = dropDown;

    // Under the field, or above it where the screen ends; never beyond the screen's sides.
    dropDown->adjustSize();
    const QRect area = screen()->availableGeometry();
    QPoint place = mapToGlobal(QPoint(0, height()));
    if (place.y() + dropDown->height() > area.bottom() + 1)
        place.setY(mapToGlobal(QPoint(0, 0)).y() - dropDown->height());
    place.setX(std::clamp(place.x(), area.left(),
                          std::max(area.left(), area.right() + 1 - dropDown->width())));
    place.setY(std::max(place.y(), area.top()));
    dropDown->move(place);
    dropDown->show();
    ReportDropDownToggled(this);
    dropDown->calendar()->setFocus(Qt::PopupFocusReason);
}

void DateEdit::pick(TDateTime date) {
    setDateText(qText(FormatDateTime("dd.mm.yyyy", date)));
    setModified(true);
    if (dropDown_)
        dropDown_->close();
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == dropDown_ && event->type() == QEvent::Hide)
        ReportDropDownToggled(this);
    return QLineEdit::eventFilter(watched, event);
}

void DateEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    selectAllOnKeyboardEntry(this, event);
}

void DateEdit::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        Guarded([this] { openDropDown(); });
        event->accept();
        return;
    }
    // Digits fill positions and a typed separator skips to the next part, as Qt's mask does;
    // any other character is refused aloud.
    if (refuseCharacterAloud(event, [](QChar c) { return isAsciiDigit(c) || c == Separator; }))
        return;
    QLineEdit::keyPressEvent(event);
}

void DateEdit::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void DateEdit::placeButton() {
    // Inside the frame at the right edge; the text ends before it.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = std::max(0, height() - 2 * frame);
    button_->setGeometry(width() - frame - side, frame, side, side);
    KeepTextRoom(this, QMargins(0, 0, side, 0));
}

} // namespace dorun::ui
