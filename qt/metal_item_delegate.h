// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// Draws the metal list's entries as plain text on 16-pixel rows, 2 pixels in from the left, in the
// highlight colours when selected and with a focus rectangle while the list has the focus.
class MetalItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
