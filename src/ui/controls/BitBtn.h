// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>

namespace dorun::ui {

// A push button with a picture beside its caption: the picture left or right of the caption,
// a given number of pixels apart, the two centred together in the button. Pictures are SVG
// files (usually resources) drawn at the given size; the disabled button shows the disabled
// picture, or a greyed form of the normal one when none is given. Enter and the space bar
// click the button while it has the focus. As in a dialog, the focused button is meanwhile
// the window's only default button; elsewhere the focus leaves the default to the button that
// was made the window's default.
class BitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(QString disabledGlyph READ disabledGlyph WRITE setDisabledGlyph)
    Q_PROPERTY(QSize glyphSize READ glyphSize WRITE setGlyphSize)
    Q_PROPERTY(GlyphLayout glyphLayout READ glyphLayout WRITE setGlyphLayout)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)

  public:
    enum GlyphLayout { GlyphLeft, GlyphRight };
    Q_ENUM(GlyphLayout)

    explicit BitBtn(QWidget *parent = nullptr);

    QString glyph() const { return glyph_; }
    void setGlyph(const QString &svgPath);
    QString disabledGlyph() const { return disabledGlyph_; }
    void setDisabledGlyph(const QString &svgPath);
    QSize glyphSize() const { return glyphSize_; }
    void setGlyphSize(QSize size);
    GlyphLayout glyphLayout() const { return glyphLayout_; }
    void setGlyphLayout(GlyphLayout layout);
    int spacing() const { return spacing_; }
    void setSpacing(int spacing);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    QPixmap currentGlyph() const;
    // Where picture and caption are drawn, in the button's coordinates (without the shift of
    // a pressed button); empty rectangles for what is not shown.
    void layOut(QRect *glyphArea, QRect *captionArea) const;

    QString glyph_;
    QString disabledGlyph_;
    QSize glyphSize_{16, 16};
    GlyphLayout glyphLayout_ = GlyphLeft;
    int spacing_ = 4;
    // Whether the button was a default button before the focus came to it, and the buttons
    // it stands in for while it has the focus.
    bool defaultBeforeFocus_ = false;
    QList<QPointer<QPushButton>> replacedDefaults_;
};

// An SVG file drawn into a pixmap of the given size (in device-independent pixels) for the
// given device pixel ratio; a null pixmap when the file cannot be read.
QPixmap SvgPixmap(const QString &svgPath, QSize size, qreal devicePixelRatio);

} // namespace dorun::ui
