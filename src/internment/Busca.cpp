/*
 * Runs one table look-up: prepares the typed text, clears the found flag and the search errors,
 * searches, and splits the found row into the reader's fields only when fncEncontroOAvisa reports
 * a find; tabla packs C strings into a BusquedaTabla.
 */
#include "internment/Busca.h"

#include "binding/Campos.h"
#include "search/Protocolo.h"
#include "search/Texto.h"
#include "startup/Estado.h"

namespace q::internacion {

bool busca(BusquedaTabla b, const QString& escrito, LectorCampos& lector, const QString& fallo)
{
    QString texto = fncPreparaBusqueda(escrito);
    // Cleared first, so a find left over from an earlier look-up is not read as this one's.
    estado().gEncontroSN = false;
    prdLimpiaErroresBusqueda();
    prdBuscar(b, texto);
    if (!fncEncontroOAvisa(fallo))
        return false;
    lector.prdArmaCampos();
    return true;
}

BusquedaTabla tabla(const char* nombre, const char* codigo, const char* descripcion, const char* alternativo,
                    const char* titulo, int limite)
{
    BusquedaTabla b;
    b.tabla = QString::fromLatin1(nombre);
    b.campoCodigo = QString::fromLatin1(codigo);
    b.campoTexto = QString::fromLatin1(descripcion);
    b.campoAlt = QString::fromLatin1(alternativo);
    // The caption is read as UTF-8 and the other names as Latin-1, so only the title may hold
    // accented text.
    b.caption = QString::fromUtf8(titulo);
    b.limite = limite;
    return b;
}

} // namespace q::internacion
