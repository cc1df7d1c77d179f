#pragma once
// The kinds of control the binding routines tell apart (tested in this order where it matters).

namespace q {

enum class TipoControl {
    TextBox,      // QLineEdit, or QPlainTextEdit for a multi-line box
    Image,        // a picture (QLabel registered as an image)
    Label,        // QLabel
    ComboBox,     // QComboBox
    ListBox,      // QListWidget
    OptionButton, // QRadioButton
    CheckBox,     // QCheckBox
    ListView,     // q::ListView
    DataGrid,     // QTableView bound to a model
    Otro,         // frames, buttons ...: never bound
};

} // namespace q
