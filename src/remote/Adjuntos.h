#pragma once
// ListaAdjuntos: the pending attachment files, full paths joined by ";" in the order added, one
// list for the whole program (gArchivosAdj). Whoever stores, sends, discards or clears the request
// they were picked for empties it, so they never reach another order.
#include <QString>
#include <QStringList>

namespace q {

// The entries of a list, empty ones kept; none for the empty text.
QStringList entradasAdjuntos(const QString& lista);

// The list with `ruta` added at its end (the list becomes it when blank).
QString agregaAdjunto(const QString& lista, const QString& ruta);

// A list rebuilt from lines, in their order.
QString listaAdjuntos(const QStringList& lineas);

// Why `ruta` cannot join a list: a path holding ";" would come back split into paths that name no
// file, and the upload would then send none of the order's files. Empty when it can.
QString rutaNoAdmitidaEnLista(const QString& ruta);

} // namespace q
