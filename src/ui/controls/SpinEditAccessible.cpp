// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/SpinEditAccessible.h"

#include "ui/controls/AccessibleFactory.h"
#include "ui/controls/SpinEdit.h"

#include <limits>

namespace dorun::ui {

namespace {

// Answers for its own class only, before the line edits' factory is asked for the QLineEdit
// level.
QAccessibleInterface *accessibleSpinEdit(const QString &className, QObject *object) {
    // The class name must match exactly, so the static_cast holds. Any other class gets null.
    if (className == QLatin1String(SpinEdit::staticMetaObject.className()))
        return new SpinEditAccessible(static_cast<SpinEdit *>(object));
    return nullptr;
}

// A text of blanks only also counts as empty.
bool isEmpty(const SpinEdit *edit) { return edit->text().trimmed().isEmpty(); }

} // namespace

SpinEditAccessible::SpinEditAccessible(SpinEdit *edit)
    : AccessibleLineEdit(edit, QAccessible::SpinBox) {}

SpinEdit *SpinEditAccessible::spinEdit() const { return static_cast<SpinEdit *>(widget()); }

// "leer" is given only for an empty field; every other text, and every other kind of text, comes
// from AccessibleLineEdit.
QString SpinEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Description && isEmpty(spinEdit()))
        return QStringLiteral("leer");
    return AccessibleLineEdit::text(t);
}

// Counts only leading spaces, not tabs: "  42" gives 2.
int SpinEditAccessible::presentedStart() const {
    const QString own = spinEdit()->text();
    int blanks = 0;
    while (blanks < own.size() && own[blanks] == u' ')
        ++blanks;
    return blanks;
}

// "  42" is presented as "42", while "" and "   " are presented as a single blank.
QString SpinEditAccessible::presentedText() const {
    const QString shown = spinEdit()->text().mid(presentedStart());
    return shown.isEmpty() ? QStringLiteral(" ") : shown;
}

// The value interface is this object itself, as the second base class.
void *SpinEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return AccessibleLineEdit::interface_cast(t);
}

// A text that is not a whole number is given as 0.
QVariant SpinEditAccessible::currentValue() const {
    return QVariant::fromValue<qlonglong>(spinEdit()->wholeNumber());
}

void SpinEditAccessible::setCurrentValue(const QVariant &value) {
    // Ignored while the field is disabled or read-only, although the buttons still step a
    // read-only field. A value that does not convert to a number is ignored too.
    if (!spinEdit()->isEnabled() || spinEdit()->isReadOnly())
        return;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        spinEdit()->setText(QString::number(number));
}

// The full range of qlonglong, which the clamped steps never leave.
QVariant SpinEditAccessible::maximumValue() const {
    return QVariant::fromValue<qlonglong>(std::numeric_limits<qlonglong>::max());
}

QVariant SpinEditAccessible::minimumValue() const {
    return QVariant::fromValue<qlonglong>(std::numeric_limits<qlonglong>::min());
}

QVariant SpinEditAccessible::minimumStepSize() const { return QVariant::fromValue<qlonglong>(1); }

void InstallSpinEditAccessibles() { InstallAccessibleFactoryOnce<accessibleSpinEdit>(); }

// The installed handler drops every event. The handler it replaces is kept and put back on
// destruction, so nested instances restore in reverse order.
QuietReports::QuietReports()
    : previous_(QAccessible::installUpdateHandler([](QAccessibleEvent *) {})) {}

QuietReports::~QuietReports() { QAccessible::installUpdateHandler(previous_); }

void ReportSpinValue(SpinEdit *edit) {
    // The value is sent as wholeNumber, the same number currentValue gives.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(edit, QVariant::fromValue<qlonglong>(edit->wholeNumber()));
    QAccessible::updateAccessibility(&event);
}

} // namespace dorun::ui
