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

// A value that could be read as more than itself (";" ends it, braces and quotes open a quoted
// one, blanks around it are dropped) goes braced whole, "}" doubled: a server entry or a password
// then reaches the translator as one value and cannot add keys of its own. Plain values keep the
// fixed forms unchanged.
QString valor(const QString& v)
{
    const bool simple = v == v.trimmed() && !v.contains(u';') && !v.contains(u'{') && !v.contains(u'}') &&
                        !v.startsWith(u'"') && !v.startsWith(u'\'');
    if (simple)
        return v;
    return u'{' + QString(v).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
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
        return QStringLiteral("Provider=SQLOLEDB.1;Password=") + valor(e.gClaveBD) +
               QStringLiteral(";Persist Security Info=True;User ID=") + valor(e.gUsuarioBD) +
               QStringLiteral(";Initial Catalog=") + valor(baseDatos) + QStringLiteral(";Data Source=") +
               valor(servidor);
    return QStringLiteral("Driver={SQL Server};") + QStringLiteral("Server=") + valor(servidor) +
           QStringLiteral(";") + QStringLiteral("Address=") + valor(servidor + QStringLiteral(",1433")) +
           QStringLiteral(";") + QStringLiteral("Network=DBMSSOCN;") + QStringLiteral("Database=") +
           valor(baseDatos) + QStringLiteral(";") + QStringLiteral("Uid=") + valor(e.gUsuarioBD) +
           QStringLiteral(";") + QStringLiteral("Pwd=") + valor(e.gClaveBD);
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
