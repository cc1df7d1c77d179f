#pragma once
// Captions are placed in twips measured for a narrow 8-point face, and what the program puts in them
// at run time is as long as its database column. The desktop's face may be taller or wider, so a
// label's and a frame title's text is fitted whenever it is set or changed (and when the label is
// shown, resized or given another font), always from the box and font its window designed: the box
// grown where it is short, keeping its place and alignment; where growing would run into another
// control or out of the window, the text drawn narrower, then smaller, down to a readable size; and
// where even that does not hold it, cut short with "…" and the whole text as its tooltip. No letter
// is cut. The label's own text and font stay as the program set them: only what is drawn changes.
#include <QFont>
#include <QString>

class QGroupBox;
class QLabel;

namespace q {

// Fits the label's text into its box, or its frame's title above its controls, now.
void encajaRotulo(QLabel* rotulo);
void encajaMarco(QGroupBox* marco);
// Fits every label and frame title of the program whenever its text, box or font changes and when
// it is shown, whichever window holds it (a label that is a window of its own sizes itself). In a
// layout, a label the program fills at run time gives up room down to what its text, or a date and
// time where shorter, takes in the smallest readable type, and a longer one asks for no more: the
// room a window lacks is taken from long names, not from numbers and dates.
void encajaRotulosAlCambiar();

// What the label draws: the font, and its text whole or cut short with "…".
QFont letraDibujada(const QLabel* rotulo);
QString textoDibujado(const QLabel* rotulo);
// The frame's title as drawn (whole, or cut short with "…").
QString tituloDibujado(const QGroupBox* marco);

} // namespace q
