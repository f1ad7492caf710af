// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace dorun::ui {

class FormPlacement;

// What every window of the program is: a top-level window built from its .ui form, closed by
// hiding (the program's main window ends the program instead), with an activation handler
// that runs when the window becomes the program's active window. Windows are created once and
// never destroyed before the end of the program.
class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Whether this is the program's main window: closing it ends the program instead of
    // hiding the window.
    virtual bool isMainForm() const { return false; }

    // Shows a hidden window and makes it the active one.
    void ShowForm();
    // Centres the window on the screen: at once when it is visible, else at its next show.
    void recentre();
    // To be called while the window is being shown: puts its frame, its top left corner, at a
    // place saved for it. A coordinate not given stays where the window opens; the window is
    // moved as far as it takes to lie wholly on its screen (see FormPlacement).
    void moveFrameToSavedPlace(std::optional<int> left, std::optional<int> top);
    void setStayOnTop(bool onTop);
    bool isStayOnTop() const;

  protected:
    // Called by each window right after setupUi: applies the design of its .ui form (size,
    // stacking, designed place, the controls' design properties; see FormDesign.h). Labels
    // are sized to their texts when the window is first shown.
    void setupForm();
    // Called by a window with text fields right before setupUi, with the font most of its
    // fields end in. A text field lays out its text as soon as it is built and again at every
    // change of its font: built in the default font, given its family and weight by setupUi
    // and its size by setupForm, it would have Qt load three fonts where it needs one. The
    // controls are built in this font, and setupForm gives the window itself the default font
    // back (each control there has a font of its own). The family is the forms' Arial.
    void buildControlsInFont(int pixelSize, bool bold);
    // A timer of the window, started at once: it runs to the end of the program, also while
    // the window is hidden.
    QTimer *runningTimer(const char *name, int interval);

    // Runs when the window becomes the program's active window: when it is shown, and when
    // the focus comes to it from another window of the program; not when coming back from a
    // message box or from another application.
    virtual void FormActivate() {}
    // The close handler: runs on every close, also of a hidden window.
    virtual void FormClose() {}

    void setVisible(bool visible) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    // Runs FormActivate unless the window already is the program's active one.
    void becomeActiveForm();

    FormPlacement *placement_ = nullptr;
    // Whether the autoSize labels have their sizes: done at the first show.
    bool sizedToText_ = false;
};

// The end of the program: by default the event loop is told to end once the current event
// has been handled. Tests install their own handler; an empty one restores the default.
void SetProgramEndHandler(std::function<void()> handler);
void RequestProgramEnd();

} // namespace dorun::ui
