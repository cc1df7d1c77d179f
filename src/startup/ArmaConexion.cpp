/*
 * Picks a server from gServidores by a position kept between calls and joins its connection
 * string. A first call starts at position zero, and each retry moves one further. A settings key
 * left empty is first given the default "c:\".
 */
#include "startup/ArmaConexion.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "startup/Configuracion.h"
#include "startup/Estado.h"

namespace q {

QString fncArmaConexion(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& baseDatos, bool reintentoSN)
{
    // The position in gServidores of the server in use, kept between calls as an unsigned byte.
    static int gIndiceServidor = 0;

    // Only an empty value is replaced, so a setting the operator gave is kept.
    if (fncIni(true, seccion, clave, {}, archivo).toString().isEmpty())
        fncIni(false, seccion, clave, QStringLiteral("c:\\"), archivo);

    if (reintentoSN) {
        // The position behaves as an unsigned byte: a retry at 255 raises overflow instead of
        // wrapping.
        if (gIndiceServidor == 255)
            throw vb::Error(vb::errOverflow);
        ++gIndiceServidor;
    } else {
        gIndiceServidor = 0;
    }

    const Estado& e = estado();
    // After a first call and two retries the position is 2, so a list of two servers, or an empty
    // third entry, ends here.
    if (gIndiceServidor >= e.gServidores.size() || e.gServidores.at(gIndiceServidor).isEmpty()) {
        desktop::msgBox(QStringLiteral("No encuentra Conexion disponible"), desktop::Buttons::OK,
                        desktop::Icon::Critical);
        desktop::terminate(1);
    }
    const QString servidor = e.gServidores.at(gIndiceServidor).trimmed();

    if (e.gConArgumento)
        return QStringLiteral("Provider=SQLOLEDB.1;Password=") + e.gClaveBD +
               QStringLiteral(";Persist Security Info=True;User ID=") + e.gUsuarioBD +
               QStringLiteral(";Initial Catalog=") + baseDatos + QStringLiteral(";Data Source=") + servidor;
    // The ODBC form names the server twice, the second time with the fixed port 1433.
    return QStringLiteral("Driver={SQL Server};") + QStringLiteral("Server=") + servidor + u';' +
           QStringLiteral("Address=") + servidor + QStringLiteral(",1433;") + QStringLiteral("Network=DBMSSOCN;") +
           QStringLiteral("Database=") + baseDatos + u';' + QStringLiteral("Uid=") + e.gUsuarioBD + u';' +
           QStringLiteral("Pwd=") + e.gClaveBD;
}

} // namespace q
