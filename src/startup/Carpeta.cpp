#include "startup/Carpeta.h"

#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"
#include "startup/Configuracion.h"
#include "startup/Secretos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <utility>

namespace q {

namespace {

// Opening is the real test: permission bits say nothing for root and little on network folders.
QString problemaArchivo(const QString& carpeta, const QString& nombre)
{
    // Read through the settings reader, which keeps what it read for start-up's own reads.
    if (!ini::readable(QDir(carpeta).filePath(nombre)))
        return QStringLiteral("no se puede leer el archivo %1").arg(nombre);
    return {};
}

// Why the folder cannot be used, and the command that mends it where there is one. The command goes
// on a line of its own: the message box would otherwise wrap it after a hyphen.
struct Motivo {
    Motivo(QString t = {}, QString c = {}) : texto(std::move(t)), comando(std::move(c)) {}
    QString texto;
    QString comando;
};

// The set-up as it runs from any folder: beside this program (an installation) or where the build
// puts it (src/app and refdb of one build folder); its bare name only when neither holds it.
QString programaInstalacion()
{
    const QDir aqui(QCoreApplication::applicationDirPath());
    for (const char* ruta : {"quorvalindo-setup", "../../refdb/quorvalindo-setup"}) {
        const QFileInfo f(aqui.filePath(QLatin1String(ruta)));
        if (f.isFile() && f.isExecutable())
            return f.canonicalFilePath();
    }
    return QStringLiteral("quorvalindo-setup");
}

Motivo motivo()
{
    const QString carpeta = ini::settingsFolder();
    const QFileInfo info(carpeta);
    if (info.exists() && !info.isDir())
        return QStringLiteral("no es una carpeta");
    if (!info.exists() && !QDir().mkpath(carpeta))
        return QStringLiteral("no se puede crear");
    if (!QDir(carpeta).isReadable())
        return QStringLiteral("no se puede leer");
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".prueba-XXXXXX")));
    if (!prueba.open())
        return QStringLiteral("no se puede escribir en ella");
    // Start-up writes the defaults of missing keys, but a failed write goes unnoticed (the variable
    // takes the default): a complete file that cannot be written is no reason to stop.
    if (QString p = problemaArchivo(carpeta, kArchivoIni); !p.isEmpty())
        return p;
    if (!QFileInfo::exists(QDir(carpeta).filePath(kArchivoSecretos)))
        return {QStringLiteral("falta el archivo %1 (ejecute la instalación)").arg(kArchivoSecretos),
                QStringLiteral("%1 --home %2").arg(programaInstalacion(), carpeta)};
    return problemaArchivo(carpeta, kArchivoSecretos);
}

} // namespace

QString fncProblemaCarpeta()
{
    const Motivo m = motivo();
    if (m.texto.isEmpty())
        return {};
    QString texto = QStringLiteral("No se puede usar la carpeta de configuración %1:\n%2.")
                        .arg(QDir::toNativeSeparators(ini::settingsFolder()), m.texto);
    if (!m.comando.isEmpty())
        texto += QLatin1Char('\n') + m.comando;
    return texto;
}

void prdVerificaCarpeta()
{
    const QString problema = fncProblemaCarpeta();
    if (problema.isEmpty())
        return;
    desktop::msgBox(problema, desktop::Buttons::OK, desktop::Icon::Critical,
                    QStringLiteral("Error en la configuración"));
    desktop::terminate(1);
}

} // namespace q
