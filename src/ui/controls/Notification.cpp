// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Notification.h"

#include "ui/controls/AccessibleFactory.h"

#include <QAccessibleWidget>

namespace dorun::ui {

namespace {

// An interface with the notification role, for Notification objects only. Null leaves every other
// object to other factories.
QAccessibleInterface *accessibleNotification(const QString &, QObject *object) {
    if (auto *notification = qobject_cast<Notification *>(object))
        return new QAccessibleWidget(notification, QAccessible::Notification);
    return nullptr;
}

} // namespace

// The factory is installed before any interface can be asked for. The control takes no focus, lets
// mouse clicks through, has no size and stays hidden until the first announcement.
Notification::Notification(QWidget *parent) : QWidget(parent) {
    InstallAccessibleFactoryOnce<accessibleNotification>();
    setObjectName(QStringLiteral("Notification"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Notification::announce(const QString &text) {
    setAccessibleName(text);
    // Being shown is what a screen reader presents of a notification.
    hide();
    // Hiding first means show takes effect again even while the control is already visible, so the
    // same text can be shown again.
    show();
}

QString Notification::text() const { return accessibleName(); }

} // namespace dorun::ui
