// SPDX-License-Identifier: MIT
#include "accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* lineEdit)
    : QAccessibleWidget(lineEdit, QAccessible::EditableText) {}

// The constructor takes nothing but a QLineEdit, which is what makes this unchecked cast valid.
QLineEdit* AccessibleLineEdit::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

bool AccessibleLineEdit::IsEditable() const {
    return !lineEdit()->isReadOnly();
}

// The caller gets a bare void*, so each cast must name the exact base: with multiple inheritance
// the bases lie at different addresses. A read-only field does not offer the editing interface.
void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && IsEditable())
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleLineEdit::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return lineEdit()->text();
    return QAccessibleWidget::text(kind);
}

void AccessibleLineEdit::setText(QAccessible::Text kind, const QString& text) {
    if (kind == QAccessible::Value && IsEditable())
        lineEdit()->setText(text);
}

QAccessible::State AccessibleLineEdit::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = !IsEditable();
    state.editable = IsEditable();
    state.selectableText = true;
    return state;
}

// The end offset is exclusive: for "57,5", offsets 1 and 3 give "7,".
QString AccessibleLineEdit::text(int start, int end) const {
    return lineEdit()->text().mid(start, end - start);
}

int AccessibleLineEdit::characterCount() const {
    return static_cast<int>(lineEdit()->text().size());
}

// One run of plain text over the whole line.
QString AccessibleLineEdit::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

// A line edit has one line, also at the offset after its last character where the caret rests.
QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const {
    // Characters, words and sentences are left to Qt's default splitting; the remaining boundaries
    // get the whole line, whatever the offset.
    if (boundary != QAccessible::LineBoundary && boundary != QAccessible::ParagraphBoundary &&
        boundary != QAccessible::NoBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    *start = 0;
    *end = characterCount();
    return lineEdit()->text();
}

// Both offsets stay 0 when nothing is selected or the index is not 0, since a line edit has at
// most one selection.
void AccessibleLineEdit::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    if (index != 0 || !lineEdit()->hasSelectedText())
        return;
    *start = lineEdit()->selectionStart();
    *end = lineEdit()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

// With a single selection available, adding one replaces the current one.
void AccessibleLineEdit::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void AccessibleLineEdit::removeSelection(int index) {
    if (index == 0)
        lineEdit()->deselect();
}

// QLineEdit takes a length rather than an end: 2 and 5 become start 2, length 3.
void AccessibleLineEdit::setSelection(int index, int start, int end) {
    if (index == 0)
        lineEdit()->setSelection(start, end - start);
}

int AccessibleLineEdit::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(position);
}

// Where the character is drawn, on the screen; the text is not scrolled in these short fields.
QRect AccessibleLineEdit::characterRect(int offset) const {
    const QString text = lineEdit()->text();
    // The offset after the last character is valid for the caret but has no character, so it
    // yields an empty rectangle.
    if (offset < 0 || offset >= text.size())
        return {};
    const QFontMetrics metrics(lineEdit()->font());
    const QRect contents = lineEdit()->contentsRect() - lineEdit()->textMargins();
    // The left edge is the width of all the text before the character: with contents starting at 2
    // and 14 pixels of preceding text, it is 16.
    const int left = contents.left() + metrics.horizontalAdvance(text.left(offset));
    const QRect character(left, contents.top(), metrics.horizontalAdvance(text.at(offset)),
                          contents.height());
    return character.translated(lineEdit()->mapToGlobal(QPoint(0, 0)));
}

// Takes screen coordinates, the same system characterRect returns, and maps them back into the
// widget.
int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

// The line edit scrolls to keep its caret in view, so visiting the end and then the start favours
// the start if both do not fit. The caret stays at the start.
void AccessibleLineEdit::scrollToSubstring(int start, int end) {
    lineEdit()->setCursorPosition(end);
    lineEdit()->setCursorPosition(start);
}

// Deleting and inserting are both replacements, so the range and read-only checks in replaceText
// cover them too.
void AccessibleLineEdit::deleteText(int start, int end) {
    replaceText(start, end, {});
}

void AccessibleLineEdit::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int start, int end, const QString& text) {
    QString line = lineEdit()->text();
    // The offsets come from another process.
    if (!IsEditable() || start < 0 || end < start || end > line.size())
        return;
    // Replacing 1 to 3 of "1234" with "9" gives "194" and puts the caret at 2. The caret is set
    // last because setText moves it to the end of the line. setText also emits textChanged, so
    // connected handlers run as they do for typing.
    line.replace(start, end - start, text);
    lineEdit()->setText(line);
    lineEdit()->setCursorPosition(start + static_cast<int>(text.size()));
}
