#include "refdb/Secretos.h"

#include "platform/ini/PrivateProfile.h"
#include "refdb/Cifrado.h"
#include "startup/Secretos.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

namespace refdb {

namespace {

// The file exists with owner-only permissions before anything secret is written into it, and the
// writer's temporary files are created under a restrictive umask.
class SoloDueno {
public:
    SoloDueno() : previa_(::umask(077)) {}
    ~SoloDueno() { ::umask(previa_); }
    SoloDueno(const SoloDueno&) = delete;
    SoloDueno& operator=(const SoloDueno&) = delete;

private:
    mode_t previa_;
};

} // namespace

void escribirSecretos(const QString& home)
{
    using namespace q::secreto;
    struct Valor {
        const QString& seccion;
        const QString& clave;
        QString valor;
    };
    // The demo database answers at "file:datos" (the embedded catalogs in the settings folder); the
    // other servers of the branch mode's list do not exist.
    const Valor valores[] = {
        {kBaseDatos, kUsuario, QStringLiteral("uidpresta")},
        {kBaseDatos, kClaveCifrada, cifrar(QStringLiteral("Dm0Clave7x"))},
        {kBaseDatos, kServidoresCifrados, cifrar(QStringLiteral("file:datos"))},
        {kBaseDatos, kServidoresRespaldo,
         QStringLiteral("file:datos; srv-norq2.demo.invalid; srv-norq3.demo.invalid; 192.0.2.10")},
        {kWeb, kClaveApiCifrada, cifrar(QStringLiteral("Tk4demo9Qz"))},
        {kWeb, kHostFabricante, QStringLiteral("autorizaciones.demo.invalid")},
        {kWeb, kDireccionFabricante, QStringLiteral("http://www.brenolia.demo.invalid")},
        {kWeb, kHostSOAP, QStringLiteral("validacion.demo.invalid")},
        {kWeb, kTiempoEsperaWeb, QStringLiteral("60")},
        {kWeb, kLimiteRespuestaMB, QStringLiteral("64")},
    };

    const SoloDueno umask;
    if (!QDir().mkpath(home))
        throw std::runtime_error("cannot create " + home.toStdString());
    // Absolute: the file is created here and then written through the settings routines, which
    // would take a relative name against the settings folder.
    const QString ruta = QDir(home).absoluteFilePath(q::kArchivoSecretos);
    const auto soloDueno = QFile::ReadOwner | QFile::WriteOwner;
    QFile archivo(ruta);
    if (!archivo.exists() && !archivo.open(QIODevice::WriteOnly, soloDueno))
        throw std::runtime_error("cannot create " + ruta.toStdString());
    archivo.close();
    if (!QFile::setPermissions(ruta, soloDueno))
        throw std::runtime_error("cannot restrict " + ruta.toStdString());
    for (const Valor& v : valores) {
        if (!ini::readString(ruta, v.seccion, v.clave, QString(), 4096).isEmpty())
            continue;
        if (!ini::writeString(ruta, v.seccion, v.clave, v.valor))
            throw std::runtime_error("cannot write " + ruta.toStdString());
    }
    if (!QFile::setPermissions(ruta, soloDueno))
        throw std::runtime_error("cannot restrict " + ruta.toStdString());
}

} // namespace refdb
