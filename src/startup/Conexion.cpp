#include "startup/Conexion.h"

#include "platform/db/ConnectionString.h"
#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "startup/Configuracion.h"
#include "startup/Estado.h"
#include "startup/Secretos.h"

namespace q {

namespace {

[[noreturn]] void sinConexion()
{
    desktop::msgBox(QStringLiteral("No encuentra Conexion disponible"), desktop::Buttons::OK,
                    desktop::Icon::Critical);
    desktop::terminate(1); // a failed start, like the other refusals
}

} // namespace

QString fncArmaConexion(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& baseDatos, bool reintentoSN)
{
    Estado& e = estado();
    if (fncIni(true, seccion, clave, {}, archivo).toString().isEmpty())
        fncIni(false, seccion, clave, QStringLiteral("c:\\"), archivo);

    if (reintentoSN) {
        if (e.gIndiceServidor == 255)
            throw vb::Error(vb::errOverflow);
        ++e.gIndiceServidor;
    } else {
        e.gIndiceServidor = 0;
    }
    if (e.gIndiceServidor > e.gServidores.size() - 1)
        sinConexion();
    const QString& entrada = e.gServidores.at(e.gIndiceServidor);
    if (entrada.isEmpty())
        sinConexion();
    const QString servidor = vb::Trim(entrada);

    if (e.gConArgumento)
        return QStringLiteral("Provider=SQLOLEDB.1;Password=") + e.gClaveBD +
               QStringLiteral(";Persist Security Info=True;User ID=") + e.gUsuarioBD +
               QStringLiteral(";Initial Catalog=") + baseDatos + QStringLiteral(";Data Source=") + servidor;
    return QStringLiteral("Driver={SQL Server};") + QStringLiteral("Server=") + servidor +
           QStringLiteral(";") + QStringLiteral("Address=") + servidor + QStringLiteral(",1433;") +
           QStringLiteral("Network=DBMSSOCN;") + QStringLiteral("Database=") + baseDatos +
           QStringLiteral(";") + QStringLiteral("Uid=") + e.gUsuarioBD + QStringLiteral(";") +
           QStringLiteral("Pwd=") + e.gClaveBD;
}

QStringList fncListaServidores(bool conArgumento, const QString& dirIP, const QString& respaldo,
                               const QString& incorporada)
{
    // Split of an empty text gives no entry at all.
    const auto dividir = [](const QString& texto, const QString& separador) {
        return texto.isEmpty() ? QStringList() : texto.split(separador);
    };
    if (!conArgumento)
        return dividir(incorporada, QStringLiteral(";"));
    const QStringList lista = dividir(dirIP, QStringLiteral(" "));
    if (lista.isEmpty() || vb::Trim(lista.front()).isEmpty())
        return dividir(respaldo, QStringLiteral(";"));
    return lista;
}

void prdAplicaOpcionesConexion()
{
    db::ConnectOptions opciones;
    const QString controlador =
        ini::readString(kArchivoSecretos, secreto::kBaseDatos, kClaveControladorODBC).trimmed();
    if (!controlador.isEmpty())
        opciones.odbcDriver = controlador;
    bool ok = false;
    const int segundos =
        ini::readString(kArchivoSecretos, secreto::kBaseDatos, kClaveTiempoConexion).trimmed().toInt(&ok);
    if (ok && segundos > 0)
        opciones.loginTimeoutSeconds = segundos;
    db::setConnectOptions(opciones);
}

} // namespace q
