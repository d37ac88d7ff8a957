// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

// Draws the metal list's entries as plain text on rows of the form's fixed height, the form's
// indent in from the left, in the highlight colours when selected and with a focus rectangle while
// the list has the focus.
class MetalItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The metal list. Its drop-down view (a list view with scroll bars, frames and a model adapter) is
// built only when the list first opens, so the delegate is installed then rather than at start-up,
// which would build the whole view before the window is shown.
class MetalComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;

private:
    bool delegateInstalled_ = false;
};
