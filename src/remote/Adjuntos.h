#pragma once
// ListaAdjuntos: the pending attachment files, full paths joined by ";" in the order added, one
// list for the whole program (gArchivosAdj). Whoever stores, sends, discards or clears the request
// they were picked for empties it, so they never reach another order.
#include <QObject>
#include <QString>
#include <QStringList>

namespace q {

// Changes of ListaAdjuntos, for every list that shows it: each shows exactly what the next store
// or request will send, whichever window changed it.
class AvisoAdjuntos : public QObject {
    Q_OBJECT
public:
    static AvisoAdjuntos& instancia();
signals:
    void cambio();
};

// ListaAdjuntos becomes `lista`; the lists that show it are told when it changed. Every change of
// the list goes through here.
void fijaListaAdjuntos(const QString& lista);
inline void vaciaListaAdjuntos()
{
    fijaListaAdjuntos(QString());
}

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
