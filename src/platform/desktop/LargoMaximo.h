#pragma once
// A text box's maximum length limits what the operator types or pastes, never what code writes.
// QLineEdit::setMaxLength cuts setText() too, so a loaded date and time in a box limited to ten
// characters would lose its time and be saved back cut.
#include <QLineEdit>

namespace desktop {

// 0 (or less) lifts the limit. Takes the box's validator slot.
void fijaLargoMaximo(QLineEdit* caja, int largo);
// The limit set by fijaLargoMaximo; 0 when none.
int largoMaximo(const QLineEdit* caja);

} // namespace desktop
