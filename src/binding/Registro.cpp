/*
 * Stores the tagged controls of gFormActual into one table row, loads a row back into them, clears
 * them, and builds a JSON object from them. A control takes part when tagLigado pairs its Tag with
 * the table, and it names its column through campoDeTag; with no table given, the table and id
 * come from the window's TagFormulario, and gPosTag is updated. When a row is loaded, the text
 * each box shows is kept on the widget, and a later save of an existing row skips a box whose text
 * has not changed since. Failures go to gErrTexto2/gErrNro2 (the field named in the text), and
 * success clears that pair.
 */
#include "binding/Registro.h"

#include "binding/Acceso.h"
#include "binding/Controles.h"
#include "binding/Conversion.h"
#include "binding/Etiquetas.h"
#include "binding/Json.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "ui/ListView.h"

#include <QAbstractItemView>
#include <optional>

namespace q {

namespace {

// Fails with errItemNotFound when the set has no such column; several control types call it only
// for this check.
int tipoDeCampo(const db::Recordset& rst, const QString& campo)
{
    const int i = rst.fieldIndex(campo);
    if (i < 0)
        throw vb::Error(vb::errItemNotFound);
    return rst.field(i).type;
}

// ConversionTipoCampo of one control; nullopt when the control writes nothing.
std::optional<QVariant> valorParaCampo(const Control& c, const db::Recordset& rst, const QString& campo)
{
    // Text boxes and labels are converted to the column's type, combos write their code converted
    // to the column's type, lists write their code through cintTexto, options write their index
    // only when marked, check boxes write their value, and images write nothing but still need the
    // column to exist.
    switch (c.tipo) {
    case TipoControl::TextBox:
    case TipoControl::Label:
        return conversionTipoCampo(c.tipo, acceso::texto(c), tipoDeCampo(rst, campo));
    case TipoControl::Image:
        tipoDeCampo(rst, campo);
        return std::nullopt;
    case TipoControl::ComboBox:
        return codigoComoCampo(codigoEscritor(acceso::itemSeleccionado(c)), tipoDeCampo(rst, campo));
    case TipoControl::ListBox:
        tipoDeCampo(rst, campo);
        return cintTexto(codigoListaEscritor(acceso::itemSeleccionado(c)));
    case TipoControl::OptionButton:
        tipoDeCampo(rst, campo);
        if (!acceso::marcado(c))
            return std::nullopt;
        return acceso::indiceArreglo(c);
    case TipoControl::CheckBox:
        tipoDeCampo(rst, campo);
        return acceso::valorCheck(c);
    default:
        return std::nullopt;
    }
}

// Called only after a successful save, load start or JSON build, so a stale error never outlives a
// later success.
void limpiaErrorProceso()
{
    estado().gErrTexto2.clear();
    estado().gErrNro2 = 0;
}

// The text a box showed when its row was loaded. A box stored again with that text leaves its
// column as the row has it, so a reopened row keeps what the box cannot show (a time of day, a
// Null, digits a format drops).
const char* const kCargado = "q_textoCargado";

void recuerdaCargado(const Control& c)
{
    // Kept as a dynamic property on the widget itself, so it follows the box and not the form.
    c.widget->setProperty(kCargado, acceso::texto(c));
}

void olvidaCargado(const Control& c)
{
    // An invalid QVariant makes sinCambios answer false, so the box is written on the next save.
    c.widget->setProperty(kCargado, QVariant());
}

bool sinCambios(const Control& c)
{
    // True only when a loaded text exists and the box still shows exactly that text.
    const QVariant cargado = c.widget->property(kCargado);
    return cargado.isValid() && cargado.toString() == acceso::texto(c);
}

} // namespace

// Returns 0 for a window bound to no table, 2 when the edit set cannot be opened, -1 on success,
// -2 for a failure outside the control walk, and otherwise the index in the form's control list of
// the control being handled when it failed.
int fncGrabaRegistro(const QString& tablaArg, int idArg)
{
    auto& e = estado();
    QWidget* form = e.gFormActual;
    QString tabla = tablaArg;
    int id = idArg;
    // Only a blank table argument reads the window Tag and updates gPosTag; given a table, `idArg`
    // is taken as the id as is.
    if (tablaArg.trimmed().isEmpty()) {
        const TagFormulario t = leeTagFormulario(tagDe(form));
        e.gPosTag = t.posTag;
        if (!t.ligado())
            return 0;
        tabla = t.tabla;
        id = t.id;
    }
    const QString clave = tabla.trimmed() + QStringLiteral("_ID");
    // Example: tabla "CLIENTES" opens "SELECT *  FROM norq.CLIENTES  WHERE
    // norq.CLIENTES.CLIENTES_ID = ?" with id bound; the name is trimmed for the key column only.
    const db::RecordsetPtr rst = fncAbreRstEdit(
        QStringLiteral("SELECT *  FROM norq.%1  WHERE norq.%1.%2 = ?;").arg(tabla, clave), {id});
    if (!rst) {
        e.gIdGrabado = QVariant();
        return 2;
    }
    // Id 0 starts a new row, so every box is written and none is skipped as unchanged.
    if (id == 0)
        rst->addNew();

    QString campo;
    int indice = -2;
    // The boxes whose text is written: once stored, their loaded text no longer names the column's.
    std::vector<const Control*> escritas;
    try {
        const auto controles = Controles::de(form).lista();
        for (int i = 0; i < static_cast<int>(controles.size()); ++i) {
            const Control& c = controles[i];
            if (!tagLigado(c.tag(), tabla))
                continue;
            indice = i;
            campo = campoDeTag(c.tag()).toUpper();
            // An unchanged box on an existing row keeps the column as stored, but the column must
            // still exist.
            if (id != 0 && c.tipo == TipoControl::TextBox && sinCambios(c)) {
                tipoDeCampo(*rst, campo);
                continue;
            }
            if (const auto v = valorParaCampo(c, *rst, campo)) {
                rst->setValue(campo, *v);
                if (c.tipo == TipoControl::TextBox)
                    escritas.push_back(&c);
            }
        }
        // From here on a failure reports -2 instead of the last control's index.
        indice = -2;
        rst->update();
        for (const Control* c : escritas)
            olvidaCargado(*c);
        // Read inside: on a row that was never found (no edit to store) this is what fails.
        e.gIdGrabado = rst->value(clave);
    } catch (const vb::Error& err) {
        // The text starts with " Cpo: " and the upper-cased field name being handled; a failing
        // cancelUpdate is ignored so this error stays the one reported.
        e.gErrTexto2 = QStringLiteral(" Cpo: ") + campo + QLatin1Char(' ') + err.description();
        e.gErrNro2 = err.number();
        try {
            rst->cancelUpdate();
        } catch (const vb::Error&) {
        }
        e.gIdGrabado = QVariant();
        return indice;
    }
    limpiaErrorProceso();
    return -1;
}

// Clears the error pair first; the window must be bound to a table even when a set or another
// table is given.
void prdCargaRegistro(const QString& tabla, const QString& campoClave, int claveNumerica,
                      const QString& claveTexto, const db::RecordsetPtr& rst)
{
    auto& e = estado();
    limpiaErrorProceso();
    QString campo;
    try {
        QWidget* form = e.gFormActual;
        const TagFormulario t = leeTagFormulario(tagDe(form));
        e.gPosTag = t.posTag;
        if (!t.ligado())
            return;
        // A given set is used as it stands (its current row), and its controls are paired by the
        // window's table.
        db::RecordsetPtr fuente = rst;
        QString tablaFila = t.tabla;
        if (!fuente) {
            if (tabla.trimmed().isEmpty()) {
                fuente = fncAbreRst(
                    QStringLiteral("SELECT *  FROM norq.%1  WHERE %2 = ?;").arg(t.tabla, t.clave()), {t.id});
            } else if (campoClave.trimmed().isEmpty()) {
                fuente = fncAbreRst(QStringLiteral("SELECT *  FROM norq.%1;").arg(t.tabla));
            } else {
                tablaFila = tabla;
                const QVariant clave =
                    claveTexto.trimmed().isEmpty() ? QVariant(claveNumerica) : QVariant(claveTexto);
                fuente = fncAbreRst(
                    QStringLiteral("SELECT *  FROM norq.%1  WHERE %2 = ?;").arg(tabla, campoClave), {clave});
            }
        }
        // An empty result returns quietly: no error, and the controls keep their values.
        if (!fuente || fuente->bof() || fuente->eof())
            return;

        for (const Control& c : Controles::de(form).lista()) {
            if (!tagLigado(c.tag(), tablaFila))
                continue;
            campo = campoDeTag(c.tag());
            const QVariant v = fuente->value(campo);
            const int tipo = fuente->field(fuente->fieldIndex(campo)).type;
            switch (c.tipo) {
            case TipoControl::TextBox:
                // Dates show as dd/MM/yyyy, and a Null date empties the box; any other Null leaves
                // the box's text.
                if (tipo == db::adDate)
                    acceso::fijaTexto(c, v.isNull() ? QString()
                                                    : v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
                else if (!v.isNull())
                    acceso::fijaTexto(c, textoRegional(v));
                // A Null leaves the box as it was: what it holds then is not the row's.
                if (!v.isNull() || tipo == db::adDate || acceso::texto(c).isEmpty())
                    recuerdaCargado(c);
                else
                    olvidaCargado(c);
                break;
            case TipoControl::ComboBox:
            case TipoControl::ListBox: {
                const bool combo = c.tipo == TipoControl::ComboBox;
                QString clave;
                // Null gives an empty key, and so does an empty text on a combo; combos over text
                // columns compare the trimmed text, and everything else compares textoDecimal.
                if (!v.isNull() && !(combo && v.toString().isEmpty())) {
                    const bool texto = tipo == db::adVarWChar || tipo == db::adVarChar || tipo == db::adChar;
                    clave = combo && texto ? v.toString().trimmed() : textoDecimal(v).trimmed();
                }
                for (int i = 0; i < acceso::cantidadItems(c); ++i) {
                    const QString item = acceso::textoItem(c, i);
                    // Combos cut the code before "- " (an item with none cuts to ""), lists before
                    // "-"; the first equal item is selected, and with none the selection stays.
                    if ((combo ? codigoCargador(item) : codigoBusqueda(item)) == clave) {
                        acceso::fijaIndiceLista(c, i);
                        break;
                    }
                }
                break;
            }
            case TipoControl::CheckBox: {
                // A text value is checked when its leading number is not 0, any other value when
                // it converts to a non-zero number; Null leaves the box unchecked.
                const bool verdadero =
                    !v.isNull() &&
                    (v.typeId() == QMetaType::QString ? val(v.toString()) != 0 : v.toDouble() != 0);
                acceso::fijaValorCheck(c, verdadero ? 1 : 0);
                break;
            }
            case TipoControl::OptionButton:
                // Only the option whose array index equals the stored number is marked; others are
                // not touched.
                if (!v.isNull() && textoDecimal(v) == QString::number(acceso::indiceArreglo(c)))
                    acceso::marca(c);
                break;
            default:
                break;
            }
        }
    } catch (const vb::Error& err) {
        // A failure also sets gEncontroSN to false, with the field name after the error
        // description.
        e.gEncontroSN = false;
        e.gErrTexto2 = err.description() + QStringLiteral(" Campo :") + campo;
        e.gErrNro2 = err.number();
    }
}

// Text boxes, list boxes, check boxes, list views and grids are always reset, labels and combos
// only when tagged, and the option with array index 0 is marked.
void prdLimpiaControles()
{
    QWidget* form = estado().gFormActual;
    auto& registro = Controles::de(form);
    std::vector<QWidget*> descargar;
    QWidget* recordado = nullptr;
    for (const Control& c : registro.lista()) {
        const QString tag = c.tag();
        switch (c.tipo) {
        case TipoControl::TextBox:
            acceso::fijaTexto(c, QString());
            olvidaCargado(c);
            break;
        case TipoControl::Label:
            if (!tag.trimmed().isEmpty())
                acceso::fijaTexto(c, QString());
            break;
        case TipoControl::ComboBox:
            if (!tag.trimmed().isEmpty())
                acceso::fijaIndiceLista(c, -1);
            break;
        case TipoControl::ListBox:
            acceso::fijaIndiceLista(c, -1);
            break;
        case TipoControl::CheckBox:
            acceso::fijaValorCheck(c, 0);
            break;
        case TipoControl::OptionButton:
            if (acceso::indiceArreglo(c) == 0)
                acceso::marca(c);
            break;
        case TipoControl::ListView:
            static_cast<ListView*>(c.widget.data())->clear();
            break;
        case TipoControl::DataGrid:
            static_cast<QAbstractItemView*>(c.widget.data())->setModel(nullptr);
            break;
        default:
            break;
        }
        const QString marcas = tag.toUpper();
        // A control whose Tag holds "?" or "!" and whose array index is above 0 is taken out; the
        // index-0 member with a "?" has its first "?" turned into "!" and is remembered for the
        // resize.
        if (marcas.contains(QLatin1Char('?')) || marcas.contains(QLatin1Char('!'))) {
            if (acceso::indiceArreglo(c) > 0) {
                descargar.push_back(c.widget);
            } else if (tag.contains(QLatin1Char('?'))) {
                QString nuevo = tag;
                nuevo[nuevo.indexOf(QLatin1Char('?'))] = QLatin1Char('!');
                fijaTag(c.widget, nuevo);
                recordado = c.widget;
            }
        }
    }
    // Members are taken out only after the walk over the controls, each unregistered, hidden and
    // deleted later.
    for (QWidget* w : descargar) {
        registro.quitar(w);
        w->hide();
        w->deleteLater();
    }
    // Shrink the container and the window to the first member (30 and 450 twips).
    if (!descargar.empty() && recordado && recordado->parentWidget() && recordado->parentWidget() != form) {
        QWidget* contenedor = recordado->parentWidget();
        contenedor->resize(contenedor->width(), recordado->y() + recordado->height() + 2);
        form->resize(form->width(), contenedor->y() + contenedor->height() + 30);
    }
}

// Example: {"NOMBRE":"Ana","ACTIVO":"1"}, keyed by the upper-cased column names, with every value
// a JSON string; the window Tag is read only for a blank table.
QString fncFormJson(const QString& tablaArg, int /*id*/)
{
    auto& e = estado();
    QWidget* form = e.gFormActual;
    QString tabla = tablaArg;
    if (tablaArg.trimmed().isEmpty()) {
        const TagFormulario t = leeTagFormulario(tagDe(form));
        e.gPosTag = t.posTag;
        if (!t.ligado())
            return {};
        tabla = t.tabla;
    }
    QString clave;
    try {
        QString cuerpo;
        for (const Control& c : Controles::de(form).lista()) {
            if (!tagLigado(c.tag(), tabla))
                continue;
            clave = campoDeTag(c.tag()).toUpper();
            std::optional<QString> valor;
            switch (c.tipo) {
            case TipoControl::TextBox:
            case TipoControl::Label:
                valor = acceso::texto(c);
                break;
            case TipoControl::Image:
                valor = QString();
                break;
            case TipoControl::ComboBox:
                // Combos cut their code the way the save does, so an item with no "-" gives "0".
                valor = codigoEscritor(acceso::itemSeleccionado(c));
                break;
            case TipoControl::ListBox:
                valor = codigoListaEscritor(acceso::itemSeleccionado(c));
                break;
            case TipoControl::OptionButton:
                // An unmarked option adds no member, so only the marked one of a group gives the
                // column.
                if (acceso::marcado(c))
                    valor = QString::number(acceso::indiceArreglo(c));
                break;
            case TipoControl::CheckBox:
                valor = QString::number(acceso::valorCheck(c));
                break;
            default:
                break;
            }
            if (valor)
                cuerpo += jsonTexto(clave) + QLatin1Char(':') + jsonTexto(*valor) + QLatin1Char(',');
        }
        // A form with no paired value fails with errInvalidCall, reported through the error pair,
        // and returns "".
        if (cuerpo.isEmpty())
            throw vb::Error(vb::errInvalidCall);
        // Drops the trailing "," left by the last member.
        cuerpo.chop(1);
        limpiaErrorProceso();
        return QLatin1Char('{') + cuerpo + QLatin1Char('}');
    } catch (const vb::Error& err) {
        e.gErrTexto2 = QStringLiteral(" Cpo: ") + clave + QLatin1Char(' ') + err.description();
        e.gErrNro2 = err.number();
        return {};
    }
}

} // namespace q
