// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <functional>

class QKeyEvent;
class QLabel;

namespace dorun::ui {

// The three controls of a person's row in the main and the calculator window.
struct PersonRowControls {
    QLabel *name;
    QWidget *count;
    QLabel *unit;
};

// What every window of the program shares: a fixed-size top-level window with a close box only,
// placed on its first show, closed by hiding (the program's main window ends the program
// instead), an activation handler that runs when the window becomes the program's active
// window, and an optional key preview. Windows are created once and never destroyed before
// the end of the program.
class Form : public QWidget {
    Q_OBJECT
  public:
    enum class FirstPlacement { Centred, AsDesigned };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // The first form created is the program's main window: closing it ends the program.
    bool isMainForm() const;

    // Shows a hidden window and makes it the active one.
    void ShowForm();
    // Centres the window on the screen: at once when it is visible, else at its next show.
    void recentre();
    void setStayOnTop(bool onTop);
    bool isStayOnTop() const;

  protected:
    // Called by each window after setupUi: fixes the client size, the border, the stacking,
    // the first placement, and applies the design properties of the .ui form (see
    // applyDesign in Form.cpp).
    void setupForm(QSize clientSize, bool stayOnTop, FirstPlacement placement,
                   QPoint designedPosition = {});
    // Key events of the window and its controls reach keyPreview before the focused control.
    void enableKeyPreview();

    // Runs when the window becomes the program's active window: when it is shown, and when
    // the focus comes to it from another window of the program; not when coming back from a
    // message box or from another application.
    virtual void FormActivate() {}
    // The close handler: runs on every close, also of a hidden window.
    virtual void FormClose() {}
    virtual void keyPreview(QKeyEvent *event) { Q_UNUSED(event); }

    void setVisible(bool visible) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Runs FormActivate unless the window already is the program's active one.
    void becomeActiveForm();
    QPoint centredFramePosition(QMargins frame) const;
    QMargins knownFrameMargins() const;
    void correctCentringOnceFrameKnown();

    FirstPlacement placement_ = FirstPlacement::Centred;
    QPoint designedPosition_;
    bool shownBefore_ = false;
    bool centreAtNextShow_ = false;
    // Set after centring with guessed frame margins; corrected once the real ones are known.
    bool checkCentring_ = false;
    QPointer<QWindow> watchedWindow_;
    // The key event last passed to keyPreview, to recognise it when Qt hands it on.
    const QEvent *lastPreviewed_ = nullptr;
    QEvent::Type lastPreviewedType_ = QEvent::None;
    int lastPreviewedKey_ = 0;
    quint64 lastPreviewedTime_ = 0;
    QPointer<QWidget> lastPreviewedReceiver_;
};

// The end of the program: by default the event loop is told to end once the current event
// has been handled. Tests install their own handler; an empty one restores the default.
void SetProgramEndHandler(std::function<void()> handler);
void RequestProgramEnd();

} // namespace dorun::ui
