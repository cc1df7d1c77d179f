/*
 * Keeps the program's single pending-attachment list in shared state, and builds or splits its
 * ";"-joined text. fijaListaAdjuntos is the one writer. It emits cambio only when the text really
 * changes, so listeners are not woken for the same value.
 */
#include "remote/Adjuntos.h"

#include "platform/vb/Strings.h"
#include "startup/Estado.h"

namespace q {

AvisoAdjuntos& AvisoAdjuntos::instancia()
{
    static AvisoAdjuntos aviso;
    return aviso;
}

void fijaListaAdjuntos(const QString& lista)
{
    QString& actual = estado().gArchivosAdj;
    if (actual == lista)
        return;
    actual = lista;
    emit AvisoAdjuntos::instancia().cambio();
}

QStringList entradasAdjuntos(const QString& lista)
{
    return lista.isEmpty() ? QStringList() : lista.split(u';');
}

QString agregaAdjunto(const QString& lista, const QString& ruta)
{
    // A list of blanks alone is replaced rather than extended, so "  " plus a path gives the path
    // alone.
    return vb::Trim(lista).isEmpty() ? ruta : lista + u';' + ruta;
}

QString rutaNoAdmitidaEnLista(const QString& ruta)
{
    if (!ruta.contains(u';'))
        return {};
    return QStringLiteral(
               "la ruta del archivo «%1» tiene un punto y coma (;), que los adjuntos no admiten: cambie "
               "el nombre del archivo o de su carpeta y adjúntelo de nuevo")
        .arg(ruta);
}

QString listaAdjuntos(const QStringList& lineas)
{
    QString lista;
    for (const QString& linea : lineas)
        lista = agregaAdjunto(lista, linea);
    return lista;
}

} // namespace q
