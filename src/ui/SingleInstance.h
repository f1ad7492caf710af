// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace dorun::ui {

// One program per user: the first start holds the name org.example.dorun on the session bus
// and answers the desktop's interface org.freedesktop.Application there; a later start (from
// a terminal, the menu, or the desktop activating the name) brings that program to the front
// instead of running a second one beside it, whose save would undo the first one's. Without a
// session bus, or with one that does not answer, every start runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QObject *parent = nullptr);

    enum class Claim {
        Run,        // the start goes on: it holds the name, or runs without the bus
        HandedOver, // the running program comes to the front; this start ends
        NoAnswer,   // a running program holds the name but does not answer
    };
    // Before the application object, so that a second start costs little more than loading
    // the program: takes the name, or asks the program that holds it to come to the front.
    // Every step has a time limit.
    Claim claim();
    // Once the application object exists: follows which window the user used last.
    void followActiveWindow();

    // The program's visible windows come forward: the one the user used last on top, and an
    // open message box above it.
    void bringToFront();

    // The start that found the running program not answering: a box says so (also on
    // standard error), and the start ends with 1. Creates the application object.
    static int reportNoAnswer(int argc, char *argv[]);

  private:
    void rememberActiveWindow();
    QPointer<QWidget> lastActive_;
};

} // namespace dorun::ui
