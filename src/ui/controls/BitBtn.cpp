// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/BitBtn.h"

#include <QFocusEvent>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cstring>
#include <utility>

namespace dorun::ui {

namespace {

// The picture drawn at build time for this size and ratio, if there is one: beside name.svg,
// the bare premultiplied pixels in name-WxH.argb32, and in name-WxH@2x.argb32 for twice the
// size (these may be stored compressed).
QPixmap prerenderedPixmap(const QString &svgPath, QSize size, qreal devicePixelRatio) {
    if (!svgPath.endsWith(QLatin1String(".svg")) ||
        (devicePixelRatio != 1 && devicePixelRatio != 2))
        return {};
    const QResource pixels(svgPath.chopped(4) + QStringLiteral("-%1x%2%3.argb32")
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(devicePixelRatio == 2 ? "@2x" : ""));
    const QSize pixelSize = size * devicePixelRatio;
    const qint64 bytes = qint64(pixelSize.width()) * pixelSize.height() * 4;
    if (!pixels.isValid())
        return {};
    // Uncompressed data is read in place, not copied.
    const QByteArray data = pixels.uncompressedData();
    if (data.size() != bytes)
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    std::memcpy(image.bits(), data.constData(), std::size_t(bytes));
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace

QPixmap SvgPixmap(const QString &svgPath, QSize size, qreal devicePixelRatio) {
    // Buttons draw their pictures on every paint; each picture is rendered only once.
    const QString key = QStringLiteral("dorun-svg:%1:%2x%3@%4")
                            .arg(svgPath)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = prerenderedPixmap(svgPath, size, devicePixelRatio);
    if (!pixmap.isNull()) {
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    if (size.isEmpty())
        return {};
    // Through Qt's SVG image plugin, loaded only when a picture is drawn this way: the pictures
    // of the usual ratios never need it.
    QImageReader reader(svgPath, "svg");
    reader.setScaledSize(size * devicePixelRatio);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio);
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

BitBtn::BitBtn(QWidget *parent) : QPushButton(parent) {
    // As on the platform the program comes from, a focused button answers Enter.
    setAutoDefault(true);
}

void BitBtn::mousePressEvent(QMouseEvent *event) {
    // The press has already asked for the focus. A control that refused to give it up (a
    // date field failing its check) has reported why; the button then stays up and is not
    // clicked.
    if ((focusPolicy() & Qt::ClickFocus) && window()->focusWidget() != this) {
        event->ignore();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void BitBtn::focusInEvent(QFocusEvent *event) {
    // A popup taking and giving back the focus changes nothing of it.
    if (event->reason() != Qt::PopupFocusReason) {
        defaultBeforeFocus_ = isDefault();
        // As in a dialog, the focused button is meanwhile the only default one.
        for (QPushButton *button : window()->findChildren<QPushButton *>()) {
            if (button != this && button->window() == window() && button->isDefault()) {
                button->setDefault(false);
                replacedDefaults_.append(button);
            }
        }
    }
    QPushButton::focusInEvent(event);
}

void BitBtn::focusOutEvent(QFocusEvent *event) {
    // Outside a dialog, Qt takes the default away from every button that loses the focus,
    // also from the window's own default button.
    QPushButton::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (defaultBeforeFocus_)
        setDefault(true);
    for (const QPointer<QPushButton> &button : std::exchange(replacedDefaults_, {}))
        if (button)
            button->setDefault(true);
}

void BitBtn::setGlyph(const QString &svgPath) {
    glyph_ = svgPath;
    update();
}

void BitBtn::setDisabledGlyph(const QString &svgPath) {
    disabledGlyph_ = svgPath;
    update();
}

void BitBtn::setGlyphSize(QSize size) {
    glyphSize_ = size;
    update();
}

void BitBtn::setGlyphLayout(GlyphLayout layout) {
    glyphLayout_ = layout;
    update();
}

void BitBtn::setSpacing(int spacing) {
    spacing_ = spacing;
    update();
}

QPixmap BitBtn::currentGlyph() const {
    const qreal ratio = devicePixelRatioF();
    if (!isEnabled() && !disabledGlyph_.isEmpty()) {
        return SvgPixmap(disabledGlyph_, glyphSize_, ratio);
    }
    QPixmap normal = glyph_.isEmpty() ? QPixmap() : SvgPixmap(glyph_, glyphSize_, ratio);
    if (!isEnabled() && !normal.isNull()) {
        QStyleOption option;
        option.initFrom(this);
        return style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
    }
    return normal;
}

void BitBtn::layOut(QRect *glyphArea, QRect *captionArea) const {
    const bool hasGlyph = !glyph_.isEmpty() && !glyphSize_.isEmpty();
    const QString caption = text();
    const QFontMetrics metrics = fontMetrics();
    const int captionWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const int glyphWidth = hasGlyph ? glyphSize_.width() : 0;
    const int gap = hasGlyph && captionWidth > 0 ? spacing_ : 0;
    const int total = glyphWidth + gap + captionWidth;
    int x = (width() - total) / 2;

    QRect glyphRect, captionRect;
    const int captionTop = (height() - metrics.height()) / 2;
    const int glyphTop = (height() - glyphSize_.height()) / 2;
    if (glyphLayout_ == GlyphLeft) {
        if (hasGlyph) {
            glyphRect = QRect(QPoint(x, glyphTop), glyphSize_);
        }
        x += glyphWidth + gap;
        captionRect = QRect(x, captionTop, captionWidth, metrics.height());
    } else {
        captionRect = QRect(x, captionTop, captionWidth, metrics.height());
        x += captionWidth + gap;
        if (hasGlyph) {
            glyphRect = QRect(QPoint(x, glyphTop), glyphSize_);
        }
    }
    *glyphArea = glyphRect;
    *captionArea = captionWidth > 0 ? captionRect : QRect();
}

void BitBtn::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect glyphArea, captionArea;
    layOut(&glyphArea, &captionArea);
    if (isDown() || isChecked()) {
        const QPoint shift(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        glyphArea.translate(shift);
        captionArea.translate(shift);
    }
    if (!glyphArea.isEmpty()) {
        const QPixmap picture = currentGlyph();
        if (!picture.isNull()) {
            painter.drawPixmap(glyphArea.topLeft(), picture);
        }
    }
    if (!captionArea.isEmpty()) {
        style()->drawItemText(&painter, captionArea, Qt::AlignCenter | Qt::TextShowMnemonic,
                              palette(), isEnabled(), text(), QPalette::ButtonText);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace dorun::ui
