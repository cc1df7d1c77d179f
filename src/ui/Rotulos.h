#pragma once
// Captions are placed in twips measured for a narrow 8-point face; in a wider face some no longer
// fit their box. A caption that does not fit is set narrower, then
// smaller, until it does, so that no caption is cut.
class QLabel;
class QWidget;

namespace q {

// Fits the label's text into its box (its font narrower or smaller as needed).
void encajaRotulo(QLabel* rotulo);
// Fits every captioned label of the window (the labels with text now; data labels, empty while
// the window is built, are left as they are).
void encajaRotulos(QWidget* ventana);

} // namespace q
