#include "support/BaseDemo.h"

#include "platform/db/EmbeddedEngine.h"
#include "refdb/Archivo.h"
#include "refdb/RefDb.h"
#include "startup/Estado.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// A temp folder whose path holds no capital I: the insurer connection strings name the folder and
// pass through the program's cipher, which never yields that letter.
std::unique_ptr<QTemporaryDir> carpetaSinI()
{
    for (int intento = 0; intento < 50; ++intento) {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvalindo-XXXXXX"));
        if (dir->isValid() && !dir->path().contains(u'I'))
            return dir;
    }
    throw std::runtime_error("no temp folder without a capital I");
}

// The demo is built once per test program and copied for each test.
const QTemporaryDir& modelo()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = carpetaSinI();
        refdb::crearDemo(d->path());
        return d;
    }();
    return *dir;
}

} // namespace

QDateTime BaseDemo::fechaServidor()
{
    return QDateTime(QDate(2024, 5, 15), QTime(10, 30, 0));
}

BaseDemo::BaseDemo() : dir_(carpetaSinI())
{
    const QDir origen(modelo().path());
    for (const QString& nombre : origen.entryList({QStringLiteral("*.db")}, QDir::Files))
        if (!QFile::copy(origen.filePath(nombre), QDir(carpeta()).filePath(nombre)))
            throw std::runtime_error("cannot copy " + nombre.toStdString());
    {
        // The copied insurer strings still name the model's folder.
        refdb::Archivo principal(archivo(refdb::kCatalogoPrincipal), refdb::Archivo::Modo::Existente);
        principal.begin();
        for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo())
            principal.exec(QStringLiteral("UPDATE TOSConec SET Coneccion = ? WHERE Codigo = ?"),
                           {refdb::cifrarConexion(conexion(os.catalogo)), os.codigo});
        principal.commit();
    }
    fijarFechaServidor(fechaServidor());
    refdb::registrarProcedimientos();

    auto& e = q::estado();
    e.reset();
    e.gConexion = conexion();
    e.gConexionBase = e.gConexion;
    e.gConexionOS = e.gConexion;
}

BaseDemo::~BaseDemo()
{
    db::setServerDate(std::nullopt);
    q::estado().reset();
}

QString BaseDemo::conexion(const QString& catalogo) const
{
    return refdb::cadenaConexion(QDir(carpeta()).absolutePath(), catalogo);
}

QString BaseDemo::archivo(const QString& catalogo) const
{
    return refdb::archivoCatalogo(carpeta(), catalogo);
}

void BaseDemo::fijarFechaServidor(const QDateTime& fecha)
{
    db::setServerDate(fecha.isValid() ? std::optional<QDateTime>(fecha) : std::nullopt);
}

void BaseDemo::ejecutar(const QString& catalogo, const QString& script)
{
    refdb::ejecutarScript(archivo(catalogo), script);
}

QVariant BaseDemo::valor(const QString& catalogo, const QString& sql)
{
    refdb::Archivo base(archivo(catalogo), refdb::Archivo::Modo::Existente);
    return base.valor(sql);
}

} // namespace testsupport
