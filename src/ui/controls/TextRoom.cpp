// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/TextRoom.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace dorun::ui {

namespace {

// The frame the windows' fields were made for: Fusion's, Qt's own style on Linux.
constexpr int ThinFrame = 1;

// The style option a field paints with, which a field may make in its own way.
struct FieldOption : QLineEdit {
    static void of(const QLineEdit *field, QStyleOptionFrame *option) {
        (field->*(&FieldOption::initStyleOption))(option);
    }
};

class TextRoom : public QObject {
    Q_OBJECT
  public:
    explicit TextRoom(QLineEdit *field) : QObject(field), field_(field) {
        field->installEventFilter(this);
    }

    QMargins reserved() const { return reserved_; }

    void setReserved(QMargins reserved) {
        reserved_ = reserved;
        apply();
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == field_) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::StyleChange:
            case QEvent::FontChange:
                apply();
                break;
            default:
                break;
            }
        }
        return false;
    }

  private:
    // How far the style's text area lies inside each edge, as QLineEdit asks the style: with
    // the style option the field paints with, its own where it makes one of its own.
    QMargins styleInset() const {
        QStyleOptionFrame option;
        FieldOption::of(field_, &option);
        option.rect = field_->contentsRect();
        const QRect text =
            field_->style()->subElementRect(QStyle::SE_LineEditContents, &option, field_);
        const QRect whole = option.rect;
        return {text.left() - whole.left(), text.top() - whole.top(), whole.right() - text.right(),
                whole.bottom() - text.bottom()};
    }

    void apply() {
        // The margins make up the difference between the style's inset and a thin frame:
        // negative where the style keeps more room, positive where it keeps less.
        const QMargins inset = styleInset();
        const QMargins margins(ThinFrame - inset.left(), ThinFrame - inset.top(),
                               ThinFrame - inset.right(), ThinFrame - inset.bottom());
        if (field_->textMargins() != margins + reserved_)
            field_->setTextMargins(margins + reserved_);
    }

    QLineEdit *field_;
    QMargins reserved_;
};

} // namespace

void KeepTextRoom(QLineEdit *field, std::optional<QMargins> reserved) {
    auto *room = field->findChild<TextRoom *>(QString(), Qt::FindDirectChildrenOnly);
    if (!room)
        room = new TextRoom(field);
    room->setReserved(reserved.value_or(room->reserved()));
}

} // namespace dorun::ui

#include "TextRoom.moc"
