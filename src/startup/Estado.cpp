#include "startup/Estado.h"

namespace q {

Estado& estado()
{
    static Estado instance;
    return instance;
}

void Estado::fijaResultado(const QStringList& campos, const QStringList& valores)
{
    if (gSeparador.trimmed().isEmpty())
        gSeparador = QStringLiteral("~");
    const QString sep = gSeparador.trimmed();
    gCamposLista = campos;
    gValoresLista = valores;
    gCampos = campos.join(sep);
    gValores = valores.join(sep);
}

} // namespace q
