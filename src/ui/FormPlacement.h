// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <optional>

class QWidget;

namespace dorun::ui {

// Where a window comes up: the first time centred on the screen, its frame included, or at
// its designed place; afterwards where the user left it; or at a place saved for it. The window
// manager tells the frame only once the window is on the screen, so a place taken with a
// guessed frame is corrected then. The one place that moves the program's windows.
class FormPlacement : public QObject {
    Q_OBJECT
  public:
    // Centred unless a designed position is given; the placement lives as long as the window.
    FormPlacement(QWidget *window, std::optional<QPoint> designedPosition);

    // To be called while the window is hidden, right before it is shown.
    void beforeShow();
    // Centres the window: at once when it is visible, else at its next show.
    void recentre();
    // To be called while the window is being shown: puts the frame's top left corner at a
    // place saved for the window. A coordinate not given is the one the window opens at (none
    // given: the window stays there). A place where no screen shows any of the window (a
    // monitor removed since) is moved onto the nearest screen, wholly visible there.
    void moveFrameToSavedPlace(std::optional<int> left, std::optional<int> top);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Puts the frame's top left corner at the place, as far as the frame is known now, and
    // corrects the place once the window manager has framed the window.
    void moveFrameTo(QPoint place);
    QPoint centredFramePosition(QMargins frame) const;
    QMargins knownFrameMargins() const;
    // The frame the window manager puts around the window, also before it has framed it.
    static QMargins expectedFrameMargins();
    void watchNativeWindow();
    void correctPlaceOnceFrameKnown();

    QWidget *window_;
    std::optional<QPoint> designedPosition_;
    bool shownBefore_ = false;
    bool centreAtNextShow_;
    // Where the frame's corner was put at the last show, before the window manager framed it.
    QPoint openingPlace_;
    // Set after centring or placing with guessed frame margins; corrected once the real ones
    // are known.
    bool checkCentring_ = false;
    std::optional<QPoint> placeToCheck_;
    QPointer<QWindow> watchedWindow_;
};

} // namespace dorun::ui
