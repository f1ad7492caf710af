// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/DateEditAccessible.h"

#include "ui/controls/AccessibleFactory.h"
#include "ui/controls/DateEdit.h"

namespace dorun::ui {

namespace {

// Each answers for its own class only, before the line edits' factory is asked for the
// QLineEdit level.
QAccessibleInterface *accessibleDateControl(const QString &className, QObject *object) {
    // The class name comes from the object's meta-object, so only an exact DateEdit or
    // DateDropDown matches, and that match is what makes the static_cast below valid; a subclass
    // reports its own name and gets nothing from this factory.
    if (className == QLatin1String(DateEdit::staticMetaObject.className()))
        return new DateEditAccessible(static_cast<DateEdit *>(object));
    if (className == QLatin1String(DateDropDown::staticMetaObject.className()))
        return new DateDropDownAccessible(static_cast<DateDropDown *>(object));
    return nullptr;
}

} // namespace

DateEditAccessible::DateEditAccessible(DateEdit *edit) : AccessibleLineEdit(edit) {}

DateEdit *DateEditAccessible::dateEdit() const { return static_cast<DateEdit *>(widget()); }

// Only the description gains the key hint; every other text passes through unchanged. A
// description "Beginn" becomes "Beginn, Kalender mit Alt und Pfeil nach unten", and an empty one
// becomes the hint alone.
QString DateEditAccessible::text(QAccessible::Text t) const {
    const QString own = AccessibleLineEdit::text(t);
    if (t != QAccessible::Description)
        return own;
    const QString key = QStringLiteral("Kalender mit Alt und Pfeil nach unten");
    return own.isEmpty() ? key : own + QStringLiteral(", ") + key;
}

// A drop-down that still exists but is hidden counts as closed, just like one that is already
// gone, for which the QPointer reads null.
QAccessibleInterface *DateEditAccessible::dropDownInterface() const {
    DateDropDown *dropDown = dateEdit()->dropDown();
    return dropDown && dropDown->isVisible() ? QAccessible::queryAccessibleInterface(dropDown)
                                             : nullptr;
}

int DateEditAccessible::childCount() const {
    return AccessibleLineEdit::childCount() + (dropDownInterface() ? 1 : 0);
}

// The drop-down takes the first index after the edit's own children: with two of them, index 2 is
// the calendar. Every other index, even one out of range, is left to the base class.
QAccessibleInterface *DateEditAccessible::child(int index) const {
    const int own = AccessibleLineEdit::childCount();
    if (index == own)
        return dropDownInterface();
    return AccessibleLineEdit::child(index);
}

// The null check keeps a null child from matching a closed drop-down, whose interface is also
// null.
int DateEditAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (child && child == dropDownInterface())
        return AccessibleLineEdit::childCount();
    return AccessibleLineEdit::indexOfChild(child);
}

// expanded uses the same visibility test as childCount, so the state and the child list always
// agree.
QAccessible::State DateEditAccessible::state() const {
    QAccessible::State state = AccessibleLineEdit::state();
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = dropDownInterface() != nullptr;
    return state;
}

DateDropDownAccessible::DateDropDownAccessible(DateDropDown *dropDown)
    : QAccessibleWidget(dropDown, QAccessible::Dialog) {}

// The drop-down is a window of its own, so it reports its parent widget, the date field, as its
// parent. It falls back to Qt's answer only when it has no parent widget.
QAccessibleInterface *DateDropDownAccessible::parent() const {
    if (QWidget *field = widget()->parentWidget())
        return QAccessible::queryAccessibleInterface(field);
    return QAccessibleWidget::parent();
}

QAccessible::State DateDropDownAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // It holds the keyboard until it closes.
    state.modal = true;
    return state;
}

void InstallDateEditAccessibles() { InstallAccessibleFactoryOnce<accessibleDateControl>(); }

// The event carries only which flag changed, not its new value. Tools then read expanded from
// state(), which follows the drop-down's visibility, so this must be called after the drop-down
// has been shown or hidden.
void ReportDropDownToggled(DateEdit *edit) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(edit, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace dorun::ui
