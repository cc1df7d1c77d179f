#include "refdb/RefDb.h"

#include "refdb/Archivo.h"
#include "refdb/Cifrado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

// The SQL scripts are compiled into this static library; register them before the first read.
static void registrarRecursos()
{
    Q_INIT_RESOURCE(refdb);
}

namespace refdb {

namespace {

QString leerRecurso(const QString& nombre)
{
    static const bool registrados = (registrarRecursos(), true);
    Q_UNUSED(registrados);
    QFile f(QStringLiteral(":/refdb/sql/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing resource " + nombre.toStdString());
    return QString::fromUtf8(f.readAll());
}

// Drops "--" comments (outside quotes) and splits on ";" (outside quotes).
QStringList sentencias(const QString& script)
{
    QStringList out;
    QString actual;
    QChar comilla;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!comilla.isNull()) {
            actual += c;
            if (c == comilla)
                comilla = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            comilla = c;
            actual += c;
        } else if (c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            actual += u'\n';
        } else if (c == u';') {
            if (!actual.trimmed().isEmpty())
                out << actual.trimmed();
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.trimmed().isEmpty())
        out << actual.trimmed();
    return out;
}

} // namespace

const std::vector<ObraSocialDemo>& obrasSocialesDemo()
{
    static const std::vector<ObraSocialDemo> lista = {
        {0, QStringLiteral("SIN CONVENIO"), QStringLiteral("bdOS0"), true},
        {3, QStringLiteral("OSPAL"), QStringLiteral("bdOS3"), true},
        {6, QStringLiteral("OSSEG"), QStringLiteral("bdOS6"), true},
        {13, QStringLiteral("OSTRECE"), QStringLiteral("bdOS13"), true},
        {20, QStringLiteral("IAPOS"), QStringLiteral("bdOS20"), true},
        {23, QStringLiteral("OSCERA"), QStringLiteral("bdOS23"), true},
        {33, QStringLiteral("OSFARMA"), QStringLiteral("bdOS33"), true},
        {40, QStringLiteral("OSLOCAL"), QStringLiteral("bdOS40"), true},
        {77, QStringLiteral("OSSINBASE"), QStringLiteral("bdOS77"), false},
    };
    return lista;
}

QString archivoCatalogo(const QString& carpeta, const QString& catalogo)
{
    return QDir(carpeta).filePath(catalogo + QStringLiteral(".db"));
}

QString cadenaConexion(const QString& servidor, const QString& catalogo)
{
    return QStringLiteral("Driver={SQL Server};Server=") + servidor + QStringLiteral(";Address=") + servidor +
           QStringLiteral(",1433;Network=DBMSSOCN;Database=") + catalogo +
           QStringLiteral(";Uid=uidpresta;Pwd=demo");
}

void ejecutarScript(const QString& archivo, const QString& script)
{
    Archivo base(archivo, Archivo::Modo::Existente);
    base.begin();
    for (const QString& s : sentencias(script))
        base.exec(s);
    base.commit();
}

namespace {

QStringList esquema(TipoCatalogo tipo)
{
    QString script = leerRecurso(QStringLiteral("comun.sql"));
    script += leerRecurso(tipo == TipoCatalogo::Principal ? QStringLiteral("bdsalud.sql")
                                                          : QStringLiteral("obrasocial.sql"));
    if (tipo == TipoCatalogo::ObraSocial)
        for (const char* parte : {"enlace.sql", "remoto.sql", "busqueda.sql", "reglas.sql", "ordenes.sql",
                                  "impresion.sql", "beneficiarios.sql", "bonos.sql", "seguimiento.sql"})
            script += leerRecurso(QString::fromLatin1(parte));
    return sentencias(script);
}

} // namespace

void crearCatalogo(const QString& archivo, TipoCatalogo tipo)
{
    if (QFileInfo::exists(archivo))
        throw std::runtime_error("catalog already exists: " + archivo.toStdString());
    Archivo base(archivo, Archivo::Modo::Nuevo);
    base.begin();
    for (const QString& s : esquema(tipo))
        base.exec(s);
    base.commit();
}

int completarIndices(const QString& archivo, TipoCatalogo tipo)
{
    static const QRegularExpression crear(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    Archivo base(archivo, Archivo::Modo::Existente);
    base.begin();
    int hechos = 0;
    for (const QString& s : esquema(tipo)) {
        const QRegularExpressionMatch m = crear.match(s);
        // Only a plain index is added: a unique one could refuse rows stored since, and an index
        // of a table this catalog lacks belongs to a schema it never had.
        if (!m.hasMatch() || m.capturedLength(1) > 0)
            continue;
        const auto existe = [&](const char* tipoObjeto, const QString& nombre) {
            return base.valor(
                           QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?"),
                           {QString::fromLatin1(tipoObjeto), nombre})
                       .toInt() > 0;
        };
        if (existe("index", m.captured(2)) || !existe("table", m.captured(3)))
            continue;
        base.exec(s);
        ++hechos;
    }
    base.commit();
    return hechos;
}

} // namespace refdb
