#include "startup/Estado.h"

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <QCoreApplication>

namespace q {

Estado& estado()
{
    static Estado instance;
    return instance;
}

namespace {

// The state outlives the application object, and Qt's database layer goes with the application:
// a connection closed later crashes the exit. So whatever way a program leaves, the connections
// the state keeps are closed while the application still stands.
void cierraConexionesDelEstado()
{
    Estado& e = estado();
    e.conexiones.closeAll();
    e.lectores.closeAll();
    for (db::ConnectionPtr* cnn : {&e.gCnnTrans, &e.gCnnOS}) {
        try {
            if (*cnn)
                (*cnn)->close();
        } catch (const vb::Error&) {
        }
        cnn->reset();
    }
}

// Each application object, when it is made, gets the closing for its own end.
void ligaCierreALaAplicacion()
{
    qAddPostRoutine(cierraConexionesDelEstado);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ligaCierreALaAplicacion)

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
