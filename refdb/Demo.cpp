// The demo rows: insurers that exercise every path (0, 3, 6, 13, 20, 23, 33, a plain one and one
// whose database is missing) and operators (normal, barred from 20, without password, and one that
// an insurer database marks -9999).
#include "refdb/Archivo.h"
#include "refdb/Cifrado.h"
#include "refdb/Partes.h"
#include "refdb/RefDb.h"
#include "startup/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace refdb {

namespace {

// One operator as written to AutOperadores in the principal catalog and in every insurer catalog.
struct Operador {
    int id;
    const char* nombre;
    const char* clave; // nullptr: no password
    int nroIngreso;
    int matricula;
};

// Operator 2 is barred from insurer 20 (TOpObSocNO, principal catalog only), operator 3 has no
// password, and operator 4's id becomes -9999 in insurer 3's catalog.
constexpr std::array<Operador, 4> kOperadores = {{
    {1, "OPERADOR DEMO", "demo", 1001, 12345},
    {2, "OPERADOR SIN IAPOS", "demo", 1002, 0},
    {3, "OPERADOR SIN CLAVE", nullptr, 1003, 0},
    {4, "OPERADOR BLOQUEADO", "demo", 1004, 0},
}};

constexpr int kInstitucion = kInstitucionDemo;
constexpr int kSucursal = 1;
// The insurer whose database marks operator 4 with -9999.
constexpr int kObraSocialConBloqueo = 3;

// A negative code means the principal catalog; any other is the insurer whose catalog is being
// filled. Writes the classes, the four operators, the parameter row for branch 1 and the
// institution row whose VersionOnLine problemaDemo compares with the client's version.
void datosComunes(Archivo& base, int codigoObraSocial)
{
    base.exec(QStringLiteral("INSERT INTO clases (clase_opera, Descripcion, Nivel) VALUES "
                             "(1, 'OPERADOR', 1), (2, 'SUPERVISOR', 2), (3, 'AUDITOR', 3)"));
    // In an insurer database the same entry numbers carry ids of their own (100 + id).
    const bool principal = codigoObraSocial < 0;
    for (const Operador& o : kOperadores) {
        // Principal ids are 1 to 4, insurer ids 101 to 104: operator 1 is 101 in bdOS40.
        // Nro_Proveedor and Nro_Responsable follow the same way, 5001 to 5004 and 7001 to 7004.
        int id = principal ? o.id : 100 + o.id;
        // Only in insurer 3's catalog, and only for operator 4.
        if (o.id == 4 && codigoObraSocial == kObraSocialConBloqueo)
            id = -9999;
        base.exec(QStringLiteral("INSERT INTO AutOperadores (operadores_ID, nomope, claveope, clase_opera, "
                                 "NroIngreso, cod_sucursal, Cod_Agencia, ID_MInstituciones, Matricula, "
                                 "Nro_Proveedor, Nro_Responsable) VALUES (?, ?, ?, 1, ?, ?, 1, ?, ?, ?, ?)"),
                  {id, texto(o.nombre), texto(o.clave), o.nroIngreso, kSucursal, kInstitucion, o.matricula,
                   5000 + o.id, 7000 + o.id});
    }
    // The bar exists only in the principal catalog, so an insurer catalog never carries it.
    if (principal)
        base.exec(QStringLiteral("INSERT INTO TOpObSocNO (operadores_ID, CodObSoc) VALUES (2, 20)"));
    base.exec(
        QStringLiteral("INSERT INTO Tparam (Numero, Cod_Sucursal, TipoCupon, ControlaPlan, CaminoURLImg) "
                       "VALUES (1, ?, 1, 0, 'http://127.0.0.1:8080/imagenes/')"),
        {kSucursal});
    // The stored minimum client version; problemaDemo reports the demo unusable when the client's
    // own version is older.
    base.exec(
        QStringLiteral("INSERT INTO Tentidad (Cod_Entidad, Nombre_RSocial, MuestraDiagAmb, VersionOnLine) "
                       "VALUES (1, 'CLINICA DEMO BRENOLIA', 1, ?)"),
        {QStringLiteral("Versión 001.000.000")});
}

struct Clave {
    int obraSocial;
    const char* nombre;
    const char* valor;
};

// The TParamEspecial keys of each insurer; the plain insurer (40) and 0 have none.
constexpr std::array<Clave, 26> kClaves = {{
    {3, "CantMaxPrac", "10"},  {3, "Descartable", "1"},
    {3, "NoUrgenDeuda", "1"},  {6, "NroObSocWeb", "6"},
    {13, "CantMaxPrac", "5"},  {13, "CtrlMax", "1"},
    {20, "NroObSocWeb", "14"}, {20, "Tramos", "1"},
    {20, "WSBonosIAPOS", "1"}, {20, "BonoxWS", "0"},
    {20, "CtlMedFlia", "1"},   {20, "CantMaxPrac", "10"},
    {20, "CtrlMax", "1"},      {23, "NroObSocWeb", "13"},
    {23, "OnlineNOAuto", "1"}, {23, "OnlineNoUrgen", "1"},
    {23, "RestriOL", "1"},     {23, "MjeOLNOauto", "PRACTICA NO AUTORIZADA EN LINEA"},
    {23, "ImpDiagOL", "1"},    {23, "OLmjeOB", "CONSULTE CON SU OBRA SOCIAL"},
    {23, "CantMaxPrac", "8"},  {33, "NroObSocWeb", "33"},
    {33, "RestriOL", "0"},     {33, "CantMaxPrac", "6"},
    {33, "OnlineNOAuto", "0"}, {33, "ImpDiagOL", "0"},
}};

// One person and their beneficiary row; nacimiento is already in the stored timestamp text form.
struct Persona {
    int tipoDoc;
    int nroDoc;
    const char* nombre;
    const char* nacimiento;
    const char* sexo;
    const char* nroAfil;
    int plan;
};

// Six people, the last with document type 2; plans 1 to 3 match the three TPlanes rows.
constexpr std::array<Persona, 6> kPersonas = {{
    {1, 20123456, "PEREZ JUAN CARLOS", "1980-03-10 00:00:00", "M", "20123456/00", 1},
    {1, 27234567, "GOMEZ MARIA LAURA", "1975-11-22 00:00:00", "F", "27234567/00", 2},
    {1, 23345678, "D'ANGELO ROSA", "1952-07-01 00:00:00", "F", "23345678/00", 1},
    {1, 20456789, "FERNANDEZ LUCAS", "2012-01-30 00:00:00", "M", "20456789/01", 3},
    {1, 27567890, "MARTINEZ ANA", "1990-05-05 00:00:00", "F", "27567890/00", 2},
    {2, 93123456, "SILVA PEDRO", "1968-09-14 00:00:00", "M", "93123456/00", 1},
}};

// Fills one insurer catalog after datosComunes, inside the transaction crearDemo opened. Only the
// kClaves rows of this code go in, so insurers 40 and 0 get no TParamEspecial row.
void datosObraSocial(Archivo& base, int codigo)
{
    for (const Clave& c : kClaves)
        if (c.obraSocial == codigo)
            base.exec(QStringLiteral("INSERT INTO TParamEspecial (NombreCpo, ValorCpo) VALUES (?, ?)"),
                      {texto(c.nombre), texto(c.valor)});
    base.exec(QStringLiteral("INSERT INTO MInstituciones (ID_MInstituciones, Descripcion, CUIT, TipPres) "
                             "VALUES (?, 'CLINICA DEMO BRENOLIA', '30712345679', 1)"),
              {kInstitucion});
    // Only insurers 3 and 20 get authorized practices, three each, for the demo institution with
    // no age limit.
    if (codigo == 3 || codigo == 20) {
        for (const char* practica : {"42.01.01", "34.02.01", "66.01.01"})
            base.exec(QStringLiteral("INSERT INTO TInsPracAut (Cod_ObSoc, ID_MInstituciones, Cod_Practica, "
                                     "LimiteEdad) VALUES (?, ?, ?, 0)"),
                      {codigo, kInstitucion, texto(practica)});
    }
    base.exec(QStringLiteral("INSERT INTO TPlanes (Cod_Plan, Descripcion) VALUES "
                             "(1, 'PLAN GENERAL'), (2, 'PLAN MATERNO INFANTIL'), (3, 'PLAN JOVEN')"));
    for (const Persona& p : kPersonas) {
        base.exec(QStringLiteral("INSERT INTO MPersonas (Tipo_Documento, Nro_Documento, Nombre_RSocial, "
                                 "Fecha_Nac, Sexo, Domicilio) VALUES (?, ?, ?, ?, ?, 'SAN MARTIN 1234')"),
                  {p.tipoDoc, p.nroDoc, texto(p.nombre), texto(p.nacimiento), texto(p.sexo)});
        base.exec(
            QStringLiteral("INSERT INTO MBeneficiarios (Tipo_Documento, Nro_Documento, NroAfil, Cod_Plan, "
                           "Fecha_Alta) VALUES (?, ?, ?, ?, '2015-01-01 00:00:00')"),
            {p.tipoDoc, p.nroDoc, texto(p.nroAfil), p.plan});
    }
    // Branch order counters: branch 1 starts at 1000, branch 2 at 5000, the one the store
    // benchmark reads and increments.
    base.exec(QStringLiteral("INSERT INTO tsucursal (cod_sucursal, Nro_Orden) VALUES (1, 1000), (2, 5000)"));
    datosRemoto(base, codigo);
    datosBusqueda(base, codigo);
    datosReglas(base, codigo);
    datosOrdenes(base, codigo);
    datosBonos(base, codigo);
    datosBeneficiarios(base, codigo);
    datosSeguimiento(base, codigo);
    // The insurer under its own number, which its orders carry and print after "Convenio:" (an
    // insurer numbered 0 stores 1, which the general agreement row names).
    for (const ObraSocialDemo& os : obrasSocialesDemo())
        if (os.codigo == codigo && codigo != 0)
            base.exec(QStringLiteral("INSERT INTO TObraSoc (Codigo, Descripcion) VALUES (?, ?)"),
                      {codigo, os.descripcion});
}

} // namespace

// An empty base means the system temp folder; the template becomes e.g. "/tmp/quorvalindo-XXXXXX",
// whose six X are replaced by random characters.
std::unique_ptr<QTemporaryDir> carpetaTemporal(const QString& base)
{
    const QString plantilla = (base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/quorvalindo-XXXXXX");
    // A random name holds a capital I now and then: draw again.
    for (int intento = 0; intento < 50; ++intento) {
        auto dir = std::make_unique<QTemporaryDir>(plantilla);
        // An invalid folder is drawn again too; a rejected one is removed when its QTemporaryDir
        // goes out of scope.
        if (dir->isValid() && !dir->path().contains(u'I'))
            return dir;
    }
    // Fifty draws without a usable name.
    throw std::runtime_error("no temp folder without a capital I");
}

// In order: makes the folder, picks the server entry, removes earlier catalog files, writes the
// principal catalog with one TOSConec row per demo insurer, then creates and fills each insurer
// catalog that has a database.
void crearDemo(const QString& carpeta, const QString& servidorDado)
{
    if (!QDir().mkpath(carpeta))
        throw std::runtime_error("cannot create " + carpeta.toStdString());
    const QDir dir(carpeta);
    // The insurer connection strings name the folder and pass through the cipher, which cannot
    // produce a capital I: refuse such a name instead of storing strings that decipher wrong.
    const QString servidor =
        servidorDado.isEmpty() ? QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()) : servidorDado;
    if (servidor.contains(u'I'))
        throw std::runtime_error("the server entry of the insurer databases must not contain a capital I: " +
                                 servidor.toStdString());
    // The journal, WAL and shared-memory files go with the catalogs, so no stale side file meets a
    // newly created catalog.
    for (const QString& viejo : dir.entryList({QStringLiteral("*.db"), QStringLiteral("*.db-journal"),
                                               QStringLiteral("*.db-wal"), QStringLiteral("*.db-shm")},
                                              QDir::Files))
        if (!QFile::remove(dir.filePath(viejo)))
            throw std::runtime_error("cannot remove " + dir.filePath(viejo).toStdString());

    const QString principal = archivoCatalogo(carpeta, kCatalogoPrincipal);
    crearCatalogo(principal, TipoCatalogo::Principal);
    {
        Archivo base(principal, Archivo::Modo::Existente);
        base.begin();
        datosComunes(base, -1);
        // NroImagen is 1, 2, 3 ... in the order obrasSocialesDemo lists the insurers.
        int imagen = 1; // logo positions count from 1
        for (const ObraSocialDemo& os : obrasSocialesDemo()) {
            // Stored enciphered, so that the program's decipher yields the plain connection
            // string; cifrar throws if the string holds a capital I.
            const QString coneccion = cifrar(cadenaConexion(servidor, os.catalogo));
            // NroInterno repeats the code; AdmiteAdj is set for 20 and 23, ControlaDeuda for 3 and
            // 20, NoPermiteInterna only for 0.
            base.exec(QStringLiteral("INSERT INTO TOSConec (Codigo, Descripcion, NroInterno, AdmiteAdj, "
                                     "ControlaDeuda, Coneccion, NroImagen, NoPermiteInterna) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {os.codigo, os.descripcion, os.codigo, (os.codigo == 20 || os.codigo == 23) ? 1 : 0,
                       (os.codigo == 3 || os.codigo == 20) ? 1 : 0, coneccion, imagen++,
                       os.codigo == 0 ? 1 : 0});
        }
        base.commit();
    }
    for (const ObraSocialDemo& os : obrasSocialesDemo()) {
        // An insurer without a database keeps its TOSConec row but gets no file, which is the
        // missing-database path.
        if (!os.conBase)
            continue;
        const QString archivo = archivoCatalogo(carpeta, os.catalogo);
        crearCatalogo(archivo, TipoCatalogo::ObraSocial);
        {
            Archivo base(archivo, Archivo::Modo::Existente);
            base.begin();
            datosComunes(base, os.codigo);
            datosObraSocial(base, os.codigo);
            base.commit();
        }
        // Insurer 0 gets no generated lines; every other one gets 40, with 1000 + its code as the
        // last argument (1040 for insurer 40).
        if (os.codigo != 0)
            generar(carpeta, os.catalogo, 40, 1000u + static_cast<unsigned>(os.codigo));
    }
}

// Returns an empty string when the demo is usable, otherwise the first problem found, checking the
// principal catalog first and then each insurer with a database in list order.
QString problemaDemo(const QString& carpeta)
{
    QStringList catalogos{kCatalogoPrincipal};
    for (const ObraSocialDemo& os : obrasSocialesDemo())
        if (os.conBase)
            catalogos << os.catalogo;
    for (const QString& catalogo : catalogos) {
        const QString archivo = archivoCatalogo(carpeta, catalogo);
        const QString nombre = QFileInfo(archivo).fileName();
        if (!QFileInfo(archivo).isFile())
            return nombre + QStringLiteral(" is missing");
        try {
            Archivo base(archivo, Archivo::Modo::Existente);
            const auto valor = [&base](const char* sql) { return base.valor(QString::fromLatin1(sql)); };
            // quick_check yields the single text "ok" when it finds nothing wrong; otherwise its
            // first finding is reported.
            if (const QString chequeo = valor("PRAGMA quick_check").toString(); chequeo != u"ok")
                return QStringLiteral("%1 is damaged (%2)").arg(nombre, chequeo);
            // Insurer catalogs are only checked for integrity.
            if (catalogo != kCatalogoPrincipal)
                continue;
            // What start-up reads before the login.
            if (valor("SELECT COUNT(*) FROM Tparam WHERE Numero = 1").toInt() == 0 ||
                valor("SELECT COUNT(*) FROM Tentidad WHERE Cod_Entidad = 1").toInt() == 0)
                return nombre + QStringLiteral(" lacks its parameter or institution row");
            const QString minima =
                valor("SELECT VersionOnLine FROM Tentidad WHERE Cod_Entidad = 1").toString().trimmed();
            if (q::fncVersionAnterior(q::fncTextoVersion(), minima))
                return QStringLiteral("%1 asks for a newer client (%2)").arg(nombre, minima);
        } catch (const std::exception& e) {
            return QStringLiteral("%1 cannot be read (%2)").arg(nombre, QString::fromUtf8(e.what()));
        }
    }
    return {};
}

// True as soon as any one demo catalog file exists, unlike demoCompleta, which needs every one.
bool hayDemo(const QString& carpeta)
{
    if (QFileInfo::exists(archivoCatalogo(carpeta, kCatalogoPrincipal)))
        return true;
    return std::any_of(obrasSocialesDemo().begin(), obrasSocialesDemo().end(), [&](const ObraSocialDemo& os) {
        return os.conBase && QFileInfo::exists(archivoCatalogo(carpeta, os.catalogo));
    });
}

// False when the principal catalog or any insurer catalog that should have a database is missing.
bool demoCompleta(const QString& carpeta)
{
    if (!QFileInfo::exists(archivoCatalogo(carpeta, kCatalogoPrincipal)))
        return false;
    for (const ObraSocialDemo& os : obrasSocialesDemo())
        if (os.conBase && !QFileInfo::exists(archivoCatalogo(carpeta, os.catalogo)))
            return false;
    return true;
}

} // namespace refdb
