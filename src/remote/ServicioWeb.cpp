/*
 * Maps a selector and a list flag to one of the maker's pages, posts a form there and, for a list
 * request, saves the PDF that comes back into a per-run temporary folder so that abreServicioWeb
 * can hand its path to the desktop viewer. Every failure goes through falla, which fills the error
 * pair, tells the operator and returns the empty text, so an empty result is the only failure
 * signal callers get. The folder lives in a function-local static and is made again when it
 * vanished or gDirTemp changed.
 */
#include "remote/ServicioWeb.h"

#include "platform/desktop/Desktop.h"
#include "remote/DatosRespuesta.h"
#include "remote/Servicios.h"
#include "startup/Estado.h"

#include <QDateTime>
#include <QDir>
#include <QFileDevice>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <array>
#include <memory>

namespace q {

namespace {

// lista is the page for listaSN 1 and otra the page for any other value; a nullptr means that
// selector has no such page, and soloObSoc14 limits the entry to insurer code "14".
struct Paginas {
    const char* lista;
    const char* otra;
    bool soloObSoc14;
    const char* documento; // as a failure names it
};

// The position in this table is the selector callers pass, so reordering entries changes which
// page each caller reaches.
constexpr std::array<Paginas, 7> kPaginas = {{
    {"/modulos/reintegro/listar.php", "/modulos/reintegro/envia_reintegro.php", false, "del reintegro"},
    {"/modulos/ordencompra/listar.php", "/modulos/ordencompra/enviaocdesdehasta.php", false,
     "de la orden de compra"},
    {"/modulos/cupon/listar.php", "/modulos/cupon/envia_cupon.php", false, "del cupón"},
    {"/modulos/credencial/listar.php", nullptr, false, "de la credencial"},
    {"/modulos/orden/listarOrdenPractica.php", nullptr, false, "de la orden de práctica"},
    {"/modulos/orden/listar.php", nullptr, true, "de la orden de internación"},
    {"/modulos/orden/listardh.php", nullptr, true, "de la lista de órdenes de internación"},
}};

// "Documento" and what it is, never its page.
QString nombreDocumento(int selector)
{
    // An out-of-range selector still gets a name, the bare "Documento"; selector 2 gives
    // "Documento del cupón".
    return selector >= 0 && selector < int(kPaginas.size())
               ? QStringLiteral("Documento ") + QString::fromUtf8(kPaginas[std::size_t(selector)].documento)
               : QStringLiteral("Documento");
}

QString falla(int selector, const QString& motivo)
{
    const QString servicio = nombreDocumento(selector);
    web::fijaErrorWeb(servicio, motivo);
    // The name is lowercased to sit inside the sentence, so selector 2 reads "...el documento del
    // cupón."
    desktop::msgBox(QStringLiteral("No se pudo obtener del servidor el %1.\n\n").arg(servicio.toLower()) +
                        web::oracion(motivo) + u'.',
                    desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Documento"));
    // Empty, so that each failing path can end with return falla(...).
    return {};
}

// The date and time as the system writes them, with their separators removed.
QString marcaDeTiempo()
{
    // Fourteen digits, day first, so two files saved within the same second share this part of the
    // name.
    return QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss"));
}

} // namespace

QString paginaServicioWeb(int selector, int listaSN, const QString& codObSoc)
{
    if (selector < 0 || selector >= int(kPaginas.size()))
        return {};
    const Paginas& p = kPaginas[std::size_t(selector)];
    // The comparison is exact: " 14" or "014" gets no page.
    if (p.soloObSoc14 && codObSoc != QLatin1String("14"))
        return {};
    // Any listaSN other than 1 takes otra; selector 3 with listaSN 0 finds nullptr and yields the
    // empty text.
    const char* pagina = listaSN == 1 ? p.lista : p.otra;
    return pagina ? QString::fromLatin1(pagina) : QString();
}

QString carpetaDocumentos()
{
    // Kept for the run and left behind: a viewer may still hold a document when the program ends.
    static std::unique_ptr<QTemporaryDir> carpeta;
    const QString base = estado().gDirTemp.isEmpty() ? QDir::tempPath() : estado().gDirTemp;
    // The parent is compared with base so that a changed gDirTemp gets a folder of its own; the
    // old one stays on disk because auto-removal is off.
    if (!carpeta || !carpeta->isValid() || !QDir(carpeta->path()).exists() ||
        QDir(QFileInfo(carpeta->path()).path()) != QDir(base)) {
        carpeta = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("quorvalindo-XXXXXX")));
        carpeta->setAutoRemove(false);
    }
    // Empty when the folder could not be made; fncServicioWeb reports that case.
    return carpeta->isValid() ? carpeta->path() : QString();
}

QString fncServicioWeb(const QString& cuerpo, const QString& claveApi, const QString& codObSoc, int listaSN,
                       int selector)
{
    const QString pagina = paginaServicioWeb(selector, listaSN, codObSoc);
    if (pagina.isEmpty())
        return falla(selector, QStringLiteral("no existe ese documento para la obra social «%1»").arg(codObSoc));

    const web::Configuracion config = web::configuracion();
    const web::Respuesta r = web::post(web::direccion(config.hostFabricante, pagina),
                                       web::encabezadosFormulario(claveApi, codObSoc), cuerpo.toUtf8(),
                                       config);
    // Covers both no answer at all and a status other than 200; motivo words either case.
    if (!r.ok())
        return falla(selector, r.motivo());
    // A non-list page can answer 200 and still say it failed, so its words are checked before the
    // first 50 characters of the decoded text are returned.
    if (listaSN != 1) {
        if (const QString dicha = web::fallaDicha(r); !dicha.isEmpty())
            return falla(selector, dicha);
        return r.texto().left(50);
    }
    if (r.cuerpo.trimmed().isEmpty())
        return falla(selector, QStringLiteral("el servidor respondió sin contenido"));
    // The answer is judged by its leading bytes, not by its Content-Type.
    if (!r.cuerpo.startsWith("%PDF-")) {
        // In the service's own words when it gave some: a failure it says, or what it wrote.
        if (const QString dicha = web::fallaDicha(r); !dicha.isEmpty())
            return falla(selector, dicha);
        const QString dicho = r.razonDelCuerpo();
        return falla(selector, QStringLiteral("la respuesta no es un documento PDF") +
                                   (dicho.isEmpty() ? QString() : QStringLiteral(": ") + dicho));
    }

    const QString carpeta = carpetaDocumentos();
    if (carpeta.isEmpty())
        return falla(selector, QStringLiteral("no se pudo crear la carpeta temporal de documentos"));
    // For example "RI", fourteen digits, operator id 7, then "_" and six unique characters before
    // ".pdf".
    QTemporaryFile archivo(QDir(carpeta).filePath(QStringLiteral("RI") + marcaDeTiempo() +
                                                   QString::number(estado().OperadorSesion.gOperadoresID) +
                                                   QStringLiteral("_XXXXXX.pdf")));
    // Without this the file would be deleted when archivo goes out of scope at return, before the
    // viewer opens it.
    archivo.setAutoRemove(false);
    // A short write is caught by comparing the bytes written with the body size.
    if (!archivo.open() || archivo.write(r.cuerpo) != r.cuerpo.size() || !archivo.flush()) {
        const QString motivo =
            QStringLiteral("no se pudo guardar en la carpeta temporal de documentos: ") +
            (archivo.error() == QFileDevice::ResourceError ? QStringLiteral("no queda lugar en el disco")
             : archivo.error() == QFileDevice::OpenError   ? QStringLiteral("no se permite crear archivos en ella")
                                                           : QStringLiteral("falló la escritura"));
        // A partly written file is removed so that no broken PDF is left in the folder.
        archivo.remove();
        return falla(selector, motivo);
    }
    // fileName holds the path with the unique tail already filled in.
    return archivo.fileName();
}

bool abreServicioWeb(const QString& cuerpo, const QString& claveApi, const QString& codObSoc, int selector)
{
    // Always a list request (listaSN 1), the only kind that returns a file path.
    const QString ruta = fncServicioWeb(cuerpo, claveApi, codObSoc, 1, selector);
    if (ruta.isEmpty())
        return false;
    if (!desktop::openDocument(ruta)) {
        desktop::msgBox(QStringLiteral("No se pudo abrir el documento: el escritorio no tiene un visor de PDF que "
                                       "lo abra."),
                        desktop::Buttons::OK, desktop::Icon::Critical, QStringLiteral("Documento"));
        return false;
    }
    return true;
}

} // namespace q
