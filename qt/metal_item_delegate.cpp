// SPDX-License-Identifier: MIT
#include "metal_item_delegate.h"

#include "form.h"

#include <QApplication>
#include <QPainter>

// Draws each row of the metal list's drop-down by hand: background, text, then the focus frame,
// with colours and font from the option the view passes in. sizeHint sets the fixed row height the
// view lays out with, and MetalComboBox attaches the delegate on its first popup.
void MetalItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(app::kMetalTextIndent, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Slices the item option to the shared base fields, such as rectangle and state;
        // backgroundColor belongs to the focus option and is set separately.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = selected ? palette.highlight().color() : palette.base().color();
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize MetalItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), app::kMetalItemHeight};
}

// The delegate must be in place before the base call opens the view. The flag keeps later openings
// from creating another one.
void MetalComboBox::showPopup() {
    if (!delegateInstalled_) {
        setItemDelegate(new MetalItemDelegate(this));
        delegateInstalled_ = true;
    }
    QComboBox::showPopup();
}
