/*
 * Gives field-name access to the last look-up result. prdArmaCampos fills a name list and a value
 * list, which are the reader's own or, for a reader made by compartido(), the program-wide
 * gVecCampos/gVecValores. fncValorCampo and tieneCampo then find a name's position and read the
 * value at the same position, so prdArmaCampos must run before they can see a new result.
 */
#include "binding/Campos.h"

#include "startup/Estado.h"

namespace q {

namespace {

QStringList parte(const QString& texto)
{
    // Splitting an empty text would give one empty entry that a blank name could match; an empty
    // result gives no fields at all.
    if (texto.isEmpty())
        return {};
    return texto.split(QLatin1Char('~'));
}

} // namespace

LectorCampos LectorCampos::compartido()
{
    LectorCampos l;
    l.compartido_ = true;
    return l;
}

QStringList& LectorCampos::nombres()
{
    return compartido_ ? estado().gVecCampos : nombres_;
}
QStringList& LectorCampos::valores()
{
    return compartido_ ? estado().gVecValores : valores_;
}
const QStringList& LectorCampos::nombres() const
{
    return compartido_ ? estado().gVecCampos : nombres_;
}
const QStringList& LectorCampos::valores() const
{
    return compartido_ ? estado().gVecValores : valores_;
}

void LectorCampos::prdArmaCampos()
{
    const auto& e = estado();
    // A blank separator falls back to "~", the same character parte splits by.
    const QString sep = e.gSeparador.trimmed().isEmpty() ? QStringLiteral("~") : e.gSeparador.trimmed();
    // The lists of the writer, while the joined texts are still theirs, keep a "~" inside a value
    // from shifting the names against the values.
    if (e.gCamposLista.size() == e.gValoresLista.size() && e.gCamposLista.join(sep) == e.gCampos &&
        e.gValoresLista.join(sep) == e.gValores && !(e.gCampos.isEmpty() && e.gCamposLista.isEmpty())) {
        nombres() = e.gCamposLista;
        valores() = e.gValoresLista;
        return;
    }
    nombres() = parte(e.gCampos);
    valores() = parte(e.gValores);
}

int LectorCampos::indice(const QString& nombre) const
{
    const QString buscado = nombre.trimmed().toUpper();
    const auto& n = nombres();
    for (int i = 0; i < n.size(); ++i) {
        if (n[i].trimmed().toUpper() == buscado)
            return i;
    }
    return -1;
}

QString LectorCampos::fncValorCampo(const QString& nombre) const
{
    const int i = indice(nombre);
    // The value list can be shorter than the name list; a name past its end reads as "".
    return i >= 0 && i < valores().size() ? valores()[i] : QString();
}

bool LectorCampos::tieneCampo(const QString& nombre) const
{
    return indice(nombre) >= 0;
}

} // namespace q
