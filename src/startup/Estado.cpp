#include "startup/Estado.h"

#include "platform/vb/Strings.h"

namespace q {

Estado& estado()
{
    static Estado instance;
    return instance;
}

void Estado::fijaResultado(const QStringList& campos, const QStringList& valores)
{
    if (vb::Trim(gSeparador).isEmpty())
        gSeparador = QStringLiteral("~");
    const QString sep = vb::Trim(gSeparador);
    gCamposLista = campos;
    gValoresLista = valores;
    gCampos = campos.join(sep);
    gValores = valores.join(sep);
}

} // namespace q
