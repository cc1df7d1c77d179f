/*
 * Fills and reads combo boxes whose entries join a code and a description with " - ". Both fills
 * append recordset rows to the shared gComboActual through agregaItem, which keeps a sorted
 * combo's order and leaves its selection alone. The readers split the selected entry at its dash.
 * fncBuscaCombo, used by prdPosCombo and prdUbicaCombo, finds an entry by code or whole text and
 * records any error in gErrTexto2/gErrNro2 instead of throwing it.
 */
#include "binding/Combos.h"

#include "binding/Conversion.h"
#include "binding/Etiquetas.h"
#include "platform/vb/Error.h"
#include "startup/Datos.h"
#include "startup/Estado.h"

#include <QSignalBlocker>

namespace q {

namespace {
constexpr const char* kOrdenado = "Sorted";

QString textoDeCampo(const QVariant& v)
{
    return v.isNull() ? QString() : textoRegional(v);
}

void agregaFila(const db::RecordsetPtr& rst, int iCod, int iDes)
{
    const QVariant cod = rst->value(iCod);
    // iDes -1 means a code-only fill, and there a null code throws Invalid use of Null; with a
    // description, a null part just shows empty, as in " - Norte".
    if (iDes < 0) {
        if (cod.isNull())
            throw vb::Error(vb::errInvalidNull);
        agregaItem(estado().gComboActual, textoDeCampo(cod));
    } else {
        agregaItem(estado().gComboActual,
                   textoDeCampo(cod) + QStringLiteral(" - ") + textoDeCampo(rst->value(iDes)));
    }
}

int indiceCampo(const db::RecordsetPtr& rst, const QString& nombre)
{
    const int i = rst->fieldIndex(nombre);
    // A field missing from the set throws Item not found instead of reading a column at -1.
    if (i < 0)
        throw vb::Error(vb::errItemNotFound);
    return i;
}
} // namespace

void fijaOrdenado(QComboBox* combo, bool ordenado)
{
    combo->setProperty(kOrdenado, ordenado);
}

bool esOrdenado(const QComboBox* combo)
{
    return combo->property(kOrdenado).toBool();
}

void agregaItem(QComboBox* combo, const QString& texto)
{
    if (!combo)
        throw vb::Error(vb::errObjectNotSet);
    int i = combo->count();
    if (esOrdenado(combo)) {
        i = 0;
        // The new entry goes after every entry that compares lower or equal, so equal texts keep
        // their order of arrival: "b" added to "A", "B", "c" lands at index 2.
        while (i < combo->count() && QString::compare(combo->itemText(i), texto, Qt::CaseInsensitive) <= 0)
            ++i;
    }
    // An added entry never changes the selected one, so it fires no change: Qt reports one when
    // the entry goes before the selected one (its index moves) and selects the first entry put
    // into an empty combo box, which a fill does not.
    const bool sinSeleccion = combo->currentIndex() < 0;
    const QSignalBlocker silencio(combo);
    combo->insertItem(i, texto);
    if (sinSeleccion)
        combo->setCurrentIndex(-1);
}

QString textoSeleccionado(const QComboBox* combo)
{
    if (!combo)
        throw vb::Error(vb::errObjectNotSet);
    const int i = combo->currentIndex();
    return i < 0 ? QString() : combo->itemText(i);
}

void prdLlenaCombo(const QString& tabla, const QString& campoCodigo, const QString& campoDescripcion,
                   QString& condicion)
{
    // A condition such as "a = 1" becomes " WHERE a = 1", and the change is visible to the caller
    // through the reference; only a leading "WHERE " with its space counts as already present.
    if (!condicion.isEmpty() && condicion.trimmed().left(6).toUpper() != QLatin1String("WHERE "))
        condicion = QStringLiteral(" WHERE ") + condicion;
    const QString t = tabla, c1 = campoCodigo, c2 = campoDescripcion;
    QString sql;
    if (condicion.isEmpty()) {
        sql =
            c2.isEmpty()
                ? QStringLiteral("SELECT NORQ.%1.%2 FROM NORQ.%1  ;").arg(t, c1)
                : QStringLiteral("SELECT NORQ.%1.%2, NORQ.%1.%3 FROM NORQ.%1 ORDER BY %1.%2;").arg(t, c1, c2);
    } else {
        sql = c2.isEmpty() ? QStringLiteral("SELECT NORQ.%1.%2 FROM NORQ.%1%3 ;").arg(t, c1, condicion)
                           : QStringLiteral("SELECT NORQ.%1.%2, NORQ.%1.%3 FROM NORQ.%1%4 ORDER BY %1.%2 ;")
                                 .arg(t, c1, c2, condicion);
    }
    const db::RecordsetPtr rst = fncAbreRst(sql);
    if (!rst || rst->recordCount() == 0)
        return;
    // The query puts the code first and the description second, so the columns are read by
    // position.
    const int iCod = 0;
    const int iDes = c2.isEmpty() ? -1 : 1;
    for (rst->moveFirst(); !rst->eof(); rst->moveNext())
        agregaFila(rst, iCod, iDes);
}

void prdLlenaComboRst(const db::RecordsetPtr& rst, const QString& campoCodigo,
                      const QString& campoDescripcion)
{
    if (!rst || rst->recordCount() == 0)
        return;
    const int iCod = indiceCampo(rst, campoCodigo);
    const int iDes = campoDescripcion.isEmpty() ? -1 : indiceCampo(rst, campoDescripcion);
    for (rst->moveFirst(); !rst->eof(); rst->moveNext())
        agregaFila(rst, iCod, iDes);
    // The set is left on its first row so the caller can read it again from the start.
    rst->moveFirst();
}

QString fncCodCombo(const QComboBox* combo)
{
    const QString e = textoSeleccionado(combo);
    // An entry that is blank or a single visible character counts as no selection and gives "".
    if (e.trimmed().size() <= 1)
        return {};
    const int p = e.indexOf(QLatin1String(" -"));
    // A longer entry without " -" is not a code-and-description entry, and reading its code throws
    // Invalid procedure call.
    if (p < 0)
        throw vb::Error(vb::errInvalidCall);
    return e.left(p);
}

QString fncDesCombo(const QComboBox* combo)
{
    const QString e = textoSeleccionado(combo);
    if (e.trimmed().size() <= 1)
        return {};
    const int p = e.indexOf(QLatin1String(" -")); // -1 when absent: then the entry less two characters
    return e.mid(p + 3);
}

QVariant fncParteCombo(bool despues)
{
    const QString e = textoSeleccionado(estado().gComboActual);
    // This splits at any "-", not " -", so a code that contains a dash is cut inside it.
    const int p = e.indexOf(QLatin1Char('-'));
    if (p < 0)
        return QStringLiteral("0");
    return despues ? e.mid(p + 1).trimmed() : e.left(p).trimmed();
}

int fncBuscaCombo(const QComboBox* combo, const QString& valor, bool porCodigo)
{
    auto& e = estado();
    try {
        if (!combo)
            throw vb::Error(vb::errObjectNotSet);
        const QString buscado = valor.trimmed();
        int encontrado = -1;
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            // By code, each entry is cut at its first "-" by codigoBusqueda; an entry without a
            // dash has the code "" and matches only a blank value.
            if ((porCodigo ? codigoBusqueda(item) : item.trimmed()) == buscado) {
                encontrado = i;
                break;
            }
        }
        // A finished search clears the last error, so gErrNro2 reads 0 after every search that did
        // not throw.
        e.gErrTexto2.clear();
        e.gErrNro2 = 0;
        return encontrado;
    } catch (const vb::Error& err) {
        e.gErrTexto2 = err.description();
        e.gErrNro2 = err.number();
        return -1;
    }
}

void prdPosCombo(QComboBox* combo, const QString& codigo)
{
    const int i = fncBuscaCombo(combo, codigo, true);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

void prdUbicaCombo(QComboBox* combo, const QString& texto)
{
    const int i = fncBuscaCombo(combo, texto, false);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

} // namespace q
