#include "support/BaseDemo.h"

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/Procedures.h"
#include "refdb/Archivo.h"
#include "refdb/Cifrado.h"
#include "refdb/RefDb.h"
#include "startup/Estado.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QFile>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

db::ProcedureParameter entrada(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInput, tipo, largo};
}

db::ProcedureParameter salida(const char* nombre, int tipo, int largo = 0)
{
    return {QString::fromLatin1(nombre), db::adParamInputOutput, tipo, largo};
}

// Procedures for the runners' tests, beside the program's stand-ins.
void registrarProcedimientosDePrueba()
{
    // The orders of a state and class, one row per order.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_PruebaOrdenes"),
        {entrada("@Estado", db::adSmallInt), entrada("@Clase", db::adSmallInt)}, [](db::ProcedureCall& c) {
            c.rows =
                c.connection.query(QStringLiteral("SELECT Nro_Orden, Cod_Sucursal, COUNT(*) AS Lineas, "
                                                  "SUM(ImporteOrig) AS Importe FROM NORQ.Consumo "
                                                  "WHERE estado = ? AND Clase = ? "
                                                  "GROUP BY Nro_Orden, Cod_Sucursal ORDER BY Nro_Orden"),
                                   {c.value(QStringLiteral("@Estado")), c.value(QStringLiteral("@Clase"))});
        });

    // Inputs, outputs and a return value. @Doble := 2 x @Numero,
    // @Eco := "ECO " + @Texto (Null when @Texto is Null), returns the length of @Texto.
    db::registerProcedure(
        QStringLiteral("NORQ.pr_PruebaSalida"),
        {entrada("@Numero", db::adInteger), entrada("@Texto", db::adVarChar, 50),
         salida("@Doble", db::adInteger), salida("@Eco", db::adVarChar, 60)},
        [](db::ProcedureCall& c) {
            const QVariant numero = c.value(QStringLiteral("@Numero"));
            const QVariant texto = c.value(QStringLiteral("@Texto"));
            c.setValue(QStringLiteral("@Doble"), numero.isNull() ? QVariant() : QVariant(numero.toInt() * 2));
            c.setValue(QStringLiteral("@Eco"),
                       texto.isNull() ? QVariant() : QVariant(QStringLiteral("ECO ") + texto.toString()));
            c.setReturnValue(texto.isNull() ? 0 : int(texto.toString().size()));
        });
}

// CTest runs every test in a process of its own, and building the demo takes seconds under the
// sanitizers: the model is built once per build of a test program (and per day), under a lock, and
// kept in the temp folder for the processes that follow. Building it removes the models of the
// program's earlier builds once they are an hour old.
QString huella(const QByteArray& datos)
{
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha1).toHex().left(12));
}

QString crearModelo()
{
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QString prefijo = QStringLiteral("quorvalindo-demo-") + huella(programa.absoluteFilePath().toUtf8()) + u'-';
    const QString nombre =
        prefijo + huella(QByteArray::number(programa.size()) + '|' +
                         programa.lastModified().toString(Qt::ISODateWithMs).toUtf8() + '|' +
                         QDate::currentDate().toString(Qt::ISODate).toUtf8());
    const QDir temp(QDir::tempPath());
    const QString carpeta = temp.filePath(nombre);
    const QString listo = carpeta + QStringLiteral("/listo");

    QLockFile candado(carpeta + QStringLiteral(".lock"));
    candado.setStaleLockTime(0); // a crashed builder's lock is still freed: its process is gone
    if (!candado.lock())
        throw std::runtime_error("cannot lock the demo model");
    if (!QFileInfo::exists(listo)) {
        // A model still in use (the day changed or the program was rebuilt while its tests run) stays;
        // removing it under another process's copy made that test fail with "disk I/O error".
        const QDateTime enUso = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& viejo : temp.entryList({prefijo + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
            if (viejo != nombre && QFileInfo(temp.filePath(viejo)).lastModified() < enUso)
                QDir(temp.filePath(viejo)).removeRecursively();
        QDir(carpeta).removeRecursively();
        refdb::crearDemo(carpeta);
        QFile marca(listo);
        if (!marca.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot mark the demo model ready");
    }
    return carpeta;
}

const QString& modelo()
{
    static const QString carpeta = crearModelo();
    return carpeta;
}

} // namespace

std::unique_ptr<QTemporaryDir> carpetaSinI()
{
    return refdb::carpetaTemporal();
}

QDateTime BaseDemo::fechaServidor()
{
    return QDateTime(QDate(2024, 5, 15), QTime(10, 30, 0));
}

BaseDemo::BaseDemo() : dir_(carpetaSinI())
{
    const QDir origen(modelo());
    for (const QString& nombre : origen.entryList({QStringLiteral("*.db")}, QDir::Files))
        if (!QFile::copy(origen.filePath(nombre), QDir(carpeta()).filePath(nombre)))
            throw std::runtime_error("cannot copy " + nombre.toStdString());
    {
        // The copied insurer strings still name the model's folder.
        refdb::Archivo principal(archivo(refdb::kCatalogoPrincipal), refdb::Archivo::Modo::Existente);
        principal.begin();
        for (const refdb::ObraSocialDemo& os : refdb::obrasSocialesDemo())
            principal.exec(QStringLiteral("UPDATE TOSConec SET Coneccion = ? WHERE Codigo = ?"),
                           {refdb::cifrar(conexion(os.catalogo)), os.codigo});
        principal.commit();
    }
    fijarFechaServidor(fechaServidor());
    refdb::registrarProcedimientos();
    registrarProcedimientosDePrueba();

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
