#pragma once
// Captions are placed in twips measured for a narrow 8-point face. The desktop's face may be
// taller or wider (a heading of 18 points holds a line of one sans-serif and not of another), so
// a caption's box is sized from the font in use when it is first shown: grown where it is short,
// keeping its place and alignment, and where growing would run into another control or out of the
// window, its font set narrower, then smaller, until it fits. No caption is cut.
class QLabel;

namespace q {

// Fits the label's text into its box (the box grown, or its font narrower or smaller, as needed).
void encajaRotulo(QLabel* rotulo);
// Fits every label of the program the first time it is shown with a text, whichever window holds
// it (a label in a layout is sized by the layout).
void encajaRotulosAlMostrar();

} // namespace q
