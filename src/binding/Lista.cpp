/*
 * Fills the current list view (gLtwActual) from a record set, copies values between one of its
 * rows and the tagged controls of gFormActual, reads single cells and builds a JSON text from the
 * rows. prdLlenaLTW opens the source and hands the set to prdLlenaLTWRst, which first builds the
 * columns (modes 3, 4, 6, 7), then reads the rows in one pass (modes 5, 7), then fits the widths.
 * prdGrabaLTW and prdCargaDesdeLTW pair a control with a column through columnaDe, so a value
 * written by one reads back through the other. A load reports its failures through
 * gErrTexto2/gErrNro2 and does not throw; the row routines throw vb::Error.
 */
#include "binding/Lista.h"

#include "binding/Acceso.h"
#include "binding/Combos.h"
#include "binding/Controles.h"
#include "binding/Conversion.h"
#include "binding/Etiquetas.h"
#include "binding/Json.h"
#include "platform/desktop/Colour.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>
#include <optional>

namespace q {

namespace {

// Text after kColor in a cell is taken as a colour number and cut off, and the text before it
// stays as the cell; a cell holding kColorB makes a mode 7 load fail with errObjectNotSet.
const QLatin1String kColor("||Color:");
const QLatin1String kColorB("||ColorB:");

// Every routine that needs the list goes through here, so a missing current list always surfaces
// as error 91 (errObjectNotSet).
ListView* lista()
{
    ListView* l = estado().gLtwActual;
    if (!l)
        throw vb::Error(vb::errObjectNotSet);
    return l;
}

// The whole trimmed text must be an integer, or the load fails with a type mismatch: "255" gives
// 255, while "255 x" fails; the value is cut to 32 bits, so "-1" becomes 0xFFFFFFFF.
quint32 numeroColor(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw vb::Error(vb::errTypeMismatch);
    return static_cast<quint32>(n);
}

// Modes 3 and 4: a control pairs with a result field by its column name and one of the tables.
bool coincideTag(const QString& tag, const QString& campo, const QStringList& tablas)
{
    // Example: tag "CLIENTES;.NOMBRE", campo "nombre", tablas {"Clientes"}: "NOMBRE" equals
    // "NOMBRE", and "CLIENTES;" holds "CLIENTES;", so it matches; only the first "." splits the
    // tag.
    const int p = tag.indexOf(QLatin1Char('.'));
    if (tag.isEmpty() || p < 0)
        return false;
    if (tag.mid(p + 1).toUpper() != campo.toUpper())
        return false;
    const QString parteTabla = tag.left(p).toUpper();
    for (int i = 0; i < tablas.size(); ++i) {
        // Only the first table is tested even when empty, and an empty first table reduces the
        // test to "the table part holds ';'".
        if (i > 0 && tablas[i].isEmpty())
            continue;
        if (parteTabla.contains(tablas[i].toUpper() + QLatin1Char(';')))
            return true;
    }
    return false;
}

// Entry i of the widths list as its leading number; -1 when the list has no such entry.
double anchoEntrada(const QStringList& anchos, int i)
{
    // A negative result marks the entry as absent, so the caller keeps its default width.
    return i < anchos.size() ? val(anchos[i]) : -1;
}

// The row-to-form pairing: the column's Tag holds "." + the control's field, and the control's
// Tag holds the column's table part. -1 for a control without a Tag holding ".".
int columnaDe(const ListView& ltw, const QString& tagControl)
{
    // Returns the first column that qualifies; the test on the column Tag is a substring test, so
    // ".CANT" is found inside ".CANTIDAD" as well, and the control's whole upper-cased Tag must
    // contain the column's part before its ".". Example: control "PEDIDOS;.CANT" and column
    // "PEDIDOS;.CANT" give "PEDIDOS;" inside "PEDIDOS;.CANT", so they pair.
    if (tagControl.isEmpty() || !tagControl.contains(QLatin1Char('.')))
        return -1;
    const QString campo = campoDeTag(tagControl).toUpper();
    const QString tagUp = tagControl.toUpper();
    for (int c = 0; c < ltw.columnCount(); ++c) {
        const QString tagCol = ltw.columnTag(c);
        const int p = tagCol.indexOf(QLatin1Char('.'));
        if (tagCol.isEmpty() || p < 0)
            continue;
        if (tagCol.toUpper().contains(QLatin1Char('.') + campo) && tagUp.contains(tagCol.left(p).toUpper()))
            return c;
    }
    return -1;
}

// The text a control puts in its paired cell; nullopt leaves the cell untouched, as for an
// unmarked option button or a control type not listed here.
std::optional<QString> valorParaCelda(const Control& c)
{
    switch (c.tipo) {
    case TipoControl::Label:
        return acceso::texto(c);
    case TipoControl::TextBox: {
        const QString t = acceso::texto(c);
        // An empty box writes a single blank, not an empty cell.
        return t.isEmpty() ? QStringLiteral(" ") : t;
    }
    case TipoControl::ComboBox:
        // Makes this box the current combo before fncParteCombo(false) is called, and uses that
        // call's result as the cell text.
        estado().gComboActual = static_cast<QComboBox*>(c.widget.data());
        return fncParteCombo(false).toString();
    case TipoControl::ListBox:
        // The selected item's code, which the row-to-form copy reads back as the same item.
        return codigoListaEscritor(acceso::itemSeleccionado(c));
    case TipoControl::CheckBox: {
        const int v = acceso::valorCheck(c);
        // A check box bound to a Boolean column writes "True"/"False", which leeBooleano reads
        // back; any other column gets the numeric value.
        if (fncTipoCampo(c.tag()) == db::adBoolean)
            return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(v);
    }
    case TipoControl::OptionButton:
        if (!acceso::marcado(c))
            return std::nullopt;
        // The cell holds the option's array index, which prdCargaDesdeLTW compares to mark the
        // same option again.
        return QString::number(acceso::indiceArreglo(c));
    default:
        return std::nullopt;
    }
}

// Accepts "True"/"Verdadero" and "False"/"Falso" in any case, then a number read in the C locale
// and, failing that, in the system locale; any non-zero number is true, and anything else throws a
// type mismatch.
bool leeBooleano(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    if (!ok)
        throw vb::Error(vb::errTypeMismatch);
    return d != 0;
}

// A null row (gItemActual past the last row) is turned into error 91 instead of a crash.
QString celda(const QTreeWidgetItem* item, int columna)
{
    if (!item)
        throw vb::Error(vb::errObjectNotSet);
    return item->text(columna);
}

// A row being read: its cell texts and colours, made an item in one go (much cheaper than
// setting each cell of an item).
struct FilaEnCurso {
    // One text per column, up to the last cell that got a value; skipped cells are filled in as
    // empty texts.
    QStringList textos;
    // Pairs of (column, colour number) applied as the foreground of those cells when the item is
    // made.
    std::vector<std::pair<int, quint32>> colores;
    // True between the start of a row and its cierra, so the failure path can close a half-read
    // row exactly once.
    bool abierta = false;

    // Does nothing for a row that is not open; the check state is set on column 0 only when the
    // list shows check boxes.
    void cierra(QList<QTreeWidgetItem*>& filas, bool conCheck, bool tildar)
    {
        if (!abierta)
            return;
        abierta = false;
        auto* item = new QTreeWidgetItem(textos);
        for (const auto& [col, color] : colores)
            item->setForeground(col, desktop::vbColor(color));
        if (conCheck)
            item->setCheckState(0, tildar ? Qt::Checked : Qt::Unchecked);
        filas.append(item);
    }
};

} // namespace

// Example: fncRellena(42, 5, "0") gives "00042"; a value already as long as `ancho` or longer is
// returned whole, not cut, and a blank `relleno` pads with spaces.
QString fncRellena(const QVariant& valor, int ancho, const QString& relleno)
{
    const QString v = textoRegional(valor).trimmed();
    const QString r = relleno.trimmed();
    const QChar pad = r.isEmpty() ? QLatin1Char(' ') : r[0];
    if (ancho <= v.size())
        return v;
    return QString(ancho - v.size(), pad) + v;
}

// `columna` is 1-based; outside the report view or outside 1..columnCount the call does nothing.
void prdAnchoColLTW(int columna, int ancho)
{
    ListView* ltw = lista();
    if (ltw->view() == ListView::lvwReport && columna >= 1 && columna <= ltw->columnCount())
        ltw->setColumnWidthVB(columna - 1, ancho);
}

// Gives every column the same width value, so -2 fits each column to both its contents and its
// header.
void prdAjustaLTW(int ancho)
{
    const int n = lista()->columnCount();
    for (int c = 1; c <= n; ++c)
        prdAnchoColLTW(c, ancho);
}

void prdLlenaLTW(const QString& origen, int modo, const QString& tabla1, const QString& tabla2,
                 const QString& tabla3, const QString& tabla4, const QString& tabla5, bool autoAjusta,
                 bool esSQL, const QString& anchos, bool marcar, int anchoBarra, const db::Params& valoresSQL)
{
    desktop::WaitCursor espera;
    auto& e = estado();
    // A SQL text binds valoresSQL to its "?" marks; a procedure takes its arguments from
    // gParamsSP.
    const db::RecordsetPtr rst = esSQL ? fncAbreRst(origen, valoresSQL) : fncEjecutaSP(origen, e.gParamsSP);
    prdLlenaLTWRst(rst, modo, tabla1, tabla2, tabla3, tabla4, tabla5, autoAjusta, anchos, marcar, anchoBarra);
}

void prdLlenaLTWRst(const db::RecordsetPtr& rst, int modo, const QString& tabla1, const QString& tabla2,
                    const QString& tabla3, const QString& tabla4, const QString& tabla5, bool autoAjusta,
                    const QString& anchos, bool marcar, int /*anchoBarra*/)
{
    desktop::WaitCursor espera;
    auto& e = estado();
    ListView* ltw = e.gLtwActual;
    // The widths are split only when the text is not blank, so " " yields no entries.
    QStringList listaAnchos;
    if (!anchos.trimmed().isEmpty())
        listaAnchos = anchos.split(QLatin1Char(','));

    // A null set sets no error pair; modes 3, 4 and 6 leave the list as it was.
    if (!rst) {
        // A reload that could not run leaves no rows that could pass for its answer.
        if (ltw && (modo == 5 || modo == 7))
            ltw->clear();
        return;
    }
    // The null set is tested before the list, so a failed source with no current list reports
    // nothing.
    if (!ltw) {
        // No current list: a failure of the load like any other, told through the pair.
        const vb::Error err(vb::errObjectNotSet);
        e.gErrTexto2 = err.description();
        e.gErrNro2 = err.number();
        return;
    }
    ltw->update();

    // All five table names take part; empty names after the first are skipped by coincideTag.
    const QStringList tablas{tabla1, tabla2, tabla3, tabla4, tabla5};
    QList<QTreeWidgetItem*> filas;
    FilaEnCurso fila;
    try {
        // Only mode 5 empties the rows up front; mode 7 rebuilds the columns below.
        if (modo == 5)
            ltw->clear();

        const int nCampos = rst->fieldCount();
        if (modo == 3 || modo == 4 || modo == 6 || modo == 7) {
            std::vector<ListView::ColumnSpec> columnas;
            // Controls are read only for modes 3 and 4, and only when a form is current; otherwise
            // no column gets a control Tag.
            const auto controles = (modo == 3 || modo == 4) && e.gFormActual
                                       ? Controles::de(e.gFormActual).lista()
                                       : std::vector<Control>{};
            // One column per (control, field) pair that matches, in control order, so a field
            // matched by two controls appears twice; the first column is left-aligned, the rest
            // right-aligned, each 100 wide.
            if (modo == 3) {
                for (const Control& c : controles) {
                    const QString tag = c.tag();
                    for (int f = 0; f < nCampos; ++f) {
                        if (!coincideTag(tag, rst->field(f).name, tablas))
                            continue;
                        columnas.push_back({rst->field(f).name, tag, 100,
                                            columnas.empty() ? Qt::AlignLeft : Qt::AlignRight});
                    }
                }
            } else {
                // One column per field in field order; mode 4 left-aligns text fields and takes
                // the Tag of the first matching control, and mode 7 left-aligns everything and
                // turns twips into pixels by dividing by 15 (entry "1500" gives 100 px), keeping
                // 100 when the entry is missing.
                for (int f = 0; f < nCampos; ++f) {
                    const db::FieldInfo& campo = rst->field(f);
                    ListView::ColumnSpec col{campo.name, {}, 100, f == 0 ? Qt::AlignLeft : Qt::AlignRight};
                    if (modo == 4) {
                        if (campo.type == db::adChar || campo.type == db::adVarChar ||
                            campo.type == db::adVarWChar)
                            col.alignment = Qt::AlignLeft;
                        for (const Control& c : controles) {
                            if (coincideTag(c.tag(), campo.name, tablas)) {
                                col.tag = c.tag();
                                break;
                            }
                        }
                    } else if (modo == 7) {
                        col.alignment = Qt::AlignLeft;
                        const double w = anchoEntrada(listaAnchos, f);
                        if (w >= 0)
                            col.widthPx = static_cast<int>(w / 15.0);
                    }
                    columnas.push_back(std::move(col));
                }
            }
            ltw->setColumns(columnas);
            ltw->setView(ListView::lvwReport);
        }

        if (modo == 5 || modo == 7) {
            // An empty set stops here, which also skips the automatic fit at the end.
            if (rst->bof() || rst->eof())
                return;
            const int nCols = ltw->columnCount();
            std::vector<int> tipos(nCampos);
            for (int f = 0; f < nCampos; ++f)
                tipos[f] = rst->field(f).type;
            // Rows are ticked only in mode 7, with `marcar` set and check boxes shown; in other
            // cases an item still gets an unticked state when the list shows check boxes.
            const bool tildar = modo == 7 && marcar && ltw->checkBoxes(); // the mark is mode 7's
            filas.reserve(rst->recordCount());
            // At least one text is reserved even when the set has more fields than columns.
            const int nTextos = std::max(1, std::min(nCampos, nCols));
            for (rst->moveFirst(); !rst->eof(); rst->moveNext()) {
                fila.textos.clear();
                fila.textos.reserve(nTextos);
                fila.colores.clear();
                bool hayColor = false;
                quint32 pendiente = 0;
                const QVariant v0 = rst->value(0);
                if (modo == 5) {
                    // In mode 5 a Null first field aborts the load with errInvalidNull; the rows
                    // read before it are still added in the handler.
                    if (v0.isNull())
                        throw vb::Error(vb::errInvalidNull);
                    fila.textos.append(textoRegional(v0));
                } else {
                    // In mode 7 a colour mark on the first field is cut off before padding, an
                    // empty value becomes " ", integers are padded to 5 digits with "0" and
                    // single/double values to 8 characters (42 gives "00042", "3.5" gives
                    // "000003.5").
                    QString texto = v0.isNull() ? QString() : textoRegional(v0);
                    const int m = texto.indexOf(kColor);
                    if (m >= 0) {
                        hayColor = true;
                        pendiente = numeroColor(texto.mid(m + kColor.size()));
                        texto = texto.left(m);
                    } else if (texto.isEmpty()) {
                        texto = QStringLiteral(" ");
                    }
                    if (tipos[0] == db::adInteger)
                        texto = fncRellena(texto, 5, QStringLiteral("0"));
                    else if (tipos[0] == db::adSingle || tipos[0] == db::adDouble)
                        texto = fncRellena(texto, 8, QStringLiteral("0"));
                    fila.textos.append(texto);
                    if (hayColor)
                        fila.colores.emplace_back(0, pendiente);
                }
                // The row counts as open before its remaining fields are read, so a failure inside
                // them still keeps the cells already gathered.
                fila.abierta = true;
                for (int k = 1; k < nCampos; ++k) {
                    const QVariant v = rst->value(k);
                    // A Null value, or a field with no column to show it, leaves its cell empty
                    // and drops any pending colour.
                    if (v.isNull() || k >= nCols) {
                        hayColor = false;
                        continue;
                    }
                    QString texto;
                    if (modo == 5) {
                        // Currency uses formatoMoneda with 5 as its third argument in mode 5 and 2
                        // in mode 7; mode 5 never looks for colour marks.
                        texto = tipos[k] == db::adCurrency ? formatoMoneda(v, 2, 5) : textoRegional(v);
                    } else if (tipos[k] == db::adCurrency) {
                        texto = formatoMoneda(v, 2, 2);
                    } else {
                        texto = textoRegional(v);
                        int m = texto.indexOf(kColor);
                        if (m >= 0) {
                            hayColor = true;
                            pendiente = numeroColor(texto.mid(m + kColor.size()));
                            texto = texto.left(m);
                        } else if (texto.contains(kColorB)) {
                            // No window provides the bar picture the mark is drawn into.
                            throw vb::Error(vb::errObjectNotSet);
                        } else {
                            hayColor = false;
                        }
                    }
                    // Fills the gaps left by skipped cells so text k lands in column k: fields
                    // "a", Null, "x" give textos "a", "", "x".
                    while (fila.textos.size() < k)
                        fila.textos.append(QString());
                    fila.textos.append(texto);
                    if (hayColor) {
                        fila.colores.emplace_back(k, pendiente);
                        hayColor = false;
                    }
                }
                // Items are collected in `filas` and added to the list in a single call after the
                // last row.
                fila.cierra(filas, ltw->checkBoxes(), tildar);
            }
            ltw->addTopLevelItems(filas);
            filas.clear();
        }

        // Example: mode 7 with no widths and autoAjusta false is not fitted; in any other mode an
        // empty `anchos` fits every column with -2, as does a blank `anchos` when autoAjusta is
        // set.
        if ((anchos.isEmpty() && modo != 7) || (anchos.trimmed().isEmpty() && autoAjusta))
            prdAjustaLTW(-2);
    } catch (const vb::Error& err) {
        // The rows read before the failure stay, as the load left them (a row already added
        // keeps the cells written before the failure).
        fila.cierra(filas, ltw->checkBoxes(), false);
        if (!filas.isEmpty()) {
            ltw->addTopLevelItems(filas);
        }
        e.gErrTexto2 = err.description();
        e.gErrNro2 = err.number();
    }
}

// Mode 1 acts on the selected row; modes 0 and 2 write every paired control's value into a row,
// and any other mode only scrolls; the list is then scrolled to its last row in every mode.
void prdGrabaLTW(int modo, int icono)
{
    auto& e = estado();
    ListView* ltw = lista();
    if (modo == 1 || modo == 2) {
        // Modes 1 and 2 need a selected row; mode 0 makes its own.
        if (!ltw->currentItem())
            throw vb::Error(vb::errObjectNotSet);
    }
    if (modo == 1) {
        QTreeWidgetItem* sel = ltw->currentItem();
        if (icono != 0)
            ltw->setSmallIcon(sel, icono);
        else
            delete sel;
    } else if (modo == 0 || modo == 2) {
        // In mode 0 the row is created only when the first control actually yields a value, so a
        // form with no paired value adds no row.
        QTreeWidgetItem* fila = modo == 2 ? ltw->currentItem() : nullptr;
        for (const Control& c : Controles::de(e.gFormActual).lista()) {
            const int col = columnaDe(*ltw, c.tag());
            if (col < 0)
                continue;
            const auto valor = valorParaCelda(c);
            if (!valor)
                continue;
            // The new row starts with a blank in column 0 before any paired value is written.
            if (!fila)
                fila = ltw->addItem({QStringLiteral(" ")});
            fila->setText(col, *valor);
            // The icon is set each time a value lands past column 0, so a row written only in
            // column 0 gets no icon.
            if (col > 0 && icono != 0)
                ltw->setSmallIcon(fila, icono);
        }
    }
    if (ltw->topLevelItemCount() > 0)
        ltw->scrollToItem(ltw->topLevelItem(ltw->topLevelItemCount() - 1));
}

void prdCargaDesdeLTW(const std::function<bool(const QWidget*)>& salvo)
{
    // Runs start to end without letting other events in, so no handler can change the current
    // objects or the row half-way.
    auto& e = estado();
    ListView* ltw = lista();
    // gItemActual is a 0-based row index here; a missing row fails (error 91) only when some
    // control pairs with a column.
    QTreeWidgetItem* fila = ltw->topLevelItem(e.gItemActual);
    for (const Control& c : Controles::de(e.gFormActual).lista()) {
        const int col = columnaDe(*ltw, c.tag());
        // Controls for which `salvo` answers true keep their value even when they pair with a
        // column.
        if (col < 0 || (salvo && salvo(c.widget.data())))
            continue;
        const QString texto = celda(fila, col);
        switch (c.tipo) {
        case TipoControl::TextBox:
        case TipoControl::Label:
            acceso::fijaTexto(c, texto);
            break;
        case TipoControl::ComboBox: {
            auto* combo = static_cast<QComboBox*>(c.widget.data());
            // The box is set to the index fncBuscaCombo returns for the cell text.
            combo->setCurrentIndex(fncBuscaCombo(combo, texto, true));
            break;
        }
        case TipoControl::ListBox:
            // The item whose cut code (before the first "-") equals the trimmed cell is selected;
            // with no match the selection stays as it was.
            for (int i = 0; i < acceso::cantidadItems(c); ++i) {
                if (codigoBusqueda(acceso::textoItem(c, i)) == texto.trimmed()) {
                    acceso::fijaIndiceLista(c, i);
                    break;
                }
            }
            break;
        case TipoControl::CheckBox:
            // Reads the "True"/"False" or numeric text that valorParaCelda wrote; an unreadable
            // text throws a type mismatch.
            acceso::fijaValorCheck(c, leeBooleano(texto) ? 1 : 0);
            break;
        case TipoControl::OptionButton:
            // Only the option whose array index matches the cell is marked; the others are not
            // touched.
            if (texto == QString::number(acceso::indiceArreglo(c)))
                acceso::marca(c);
            break;
        default:
            break;
        }
    }
}

// `fila` is 1-based; a missing row, no header match and any vb::Error (such as having no current
// list) all answer 0, and a list with no columns answers the text of column 0.
QVariant fncValorLtw(const QString& tituloColumna, int fila)
{
    try {
        ListView* ltw = lista();
        QTreeWidgetItem* item = ltw->topLevelItem(fila - 1);
        if (!item)
            return 0;
        if (ltw->columnCount() == 0)
            return item->text(0);
        const QString buscado = tituloColumna.toUpper();
        for (int c = 0; c < ltw->columnCount(); ++c)
            if (ltw->headerItem()->text(c).toUpper() == buscado)
                return item->text(c);
        return 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

// Example: {"NOMBRE":"Ana","detalle":[{"CANT":"2","Row":"1"},{"CANT":"5","Row":"2"}]}; the keys
// are the header texts and every value is a JSON string, "Row" included.
QString fncLtwJson(const QString& tablaCab, const QString& tablaDet)
{
    ListView* ltw = estado().gLtwActual;
    if (!ltw || ltw->topLevelItemCount() == 0)
        return {};
    const int nCols = ltw->columnCount();
    // Each pair ends in ",", which is why the header part runs straight into "detalle" and "Row"
    // closes each detail object.
    auto par = [&](int c, const QTreeWidgetItem* item) {
        return jsonTexto(ltw->headerItem()->text(c)) + QLatin1Char(':') + jsonTexto(item->text(c)) +
               QLatin1Char(',');
    };
    QString texto = QStringLiteral("{");
    const QTreeWidgetItem* primera = ltw->topLevelItem(0);
    for (int c = 0; c < nCols; ++c)
        if (tagLigado(ltw->columnTag(c), tablaCab))
            texto += par(c, primera);
    texto += QStringLiteral("\"detalle\":[");
    std::vector<int> detalle;
    for (int c = 0; c < nCols; ++c)
        if (tagLigado(ltw->columnTag(c), tablaDet))
            detalle.push_back(c);
    // With no column tagged for the detail table the whole text is dropped, even when header
    // members were found.
    if (detalle.empty())
        return {};
    for (int n = 0; n < ltw->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* item = ltw->topLevelItem(n);
        texto += n == 0 ? QStringLiteral("{") : QStringLiteral(",{");
        for (int c : detalle)
            texto += par(c, item);
        texto += QStringLiteral("\"Row\":") + jsonTexto(QString::number(n + 1)) + QLatin1Char('}');
    }
    return texto + QStringLiteral("]}");
}

} // namespace q
