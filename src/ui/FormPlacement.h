// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <optional>

class QWidget;

namespace dorun::ui {

// Where a window comes up: the first time centred on the screen, its frame included, or at
// its designed place; afterwards where the user left it; or at a place saved for it. Wherever
// that is, the window is shifted as it is shown so that it lies wholly within the available
// area of its screen (without the desktop's panels); one larger than that area keeps its top
// left corner, and so its title bar, on the screen. The window manager tells the frame only
// once the window is on the screen, so a place taken with a guessed frame is corrected then.
// The one place that moves the program's windows.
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
    // place saved for the window, as far as the screen shows the window whole there. A
    // coordinate not given is the one the window opens at (none given: the window stays
    // there).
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
    // Set at each show: once the real frame is known, the window is fitted into its screen
    // with it.
    bool fitOnceFramed_ = false;
    QPointer<QWindow> watchedWindow_;
};

// Where a window's frame, at this place and of this size, lies wholly within the available
// area of the screen that shows most of it (of the nearest screen, where none shows any of
// it): moved as little as that takes. A frame larger than the area keeps its top left corner
// in the area.
QPoint FittedFramePosition(const QRect &frame);

// Keeps a window that Qt places itself (a message box, centred over its parent) wholly within
// the available area of its screen each time it is shown, as FormPlacement does for the
// program's windows.
void KeepWhollyOnScreen(QWidget *window);

} // namespace dorun::ui
