#pragma once
// prdImprimeOrden: prints one stored order, ambulatory or internment, first time or again. By the
// insurer's number at the maker's services it either fetches the maker's PDF of the order and opens
// it, or reads the order, fills its layout (DisenosOrden.h) and shows the preview.
#include "platform/report/Datos.h"
#include "platform/report/Maquetado.h"

#include <QString>

namespace q {

namespace report {
class VistaPrevia;
}

// What every call derives before printing (gClaveApi and gNroObSocWeb are set on the way).
struct DatosImpresion {
    QString nroObSocWeb; // trimmed
    QString diagnostico; // empty unless ImpDiagOL is on
    QString copia;       // "Reimpresion" on a re-print
};
DatosImpresion derivaDatosImpresion(qint32 nroOrden, qint16 sucursal, qint16 reimpresion);

// Class 1 (internment): the maker's PDF when the web number is "14". Any other class: when the web
// number is not empty and its value is not 6.
bool usaPdfDelFabricante(qint16 clase, const QString& nroObSocWeb);

// The form body of the maker's order-document request, each value percent-encoded.
QString cuerpoPdfOrden(qint32 nroOrden, qint16 sucursal, const QString& copia, qint16 clase, const QString& observa,
                       const QString& diagnostico);

// The order's rows grouped as the layout reads them: one group per order (with SumaCos and SumaCant
// for ambulatory orders) holding its lines. Reads on gConexion; false when the query failed
// (ErrorAcceso holds why).
bool leeOrden(qint32 nroOrden, qint16 sucursal, qint16 clase, std::vector<report::Grupo>& grupos);

// The layout of the class with the captions of the call filled in and the logo set, laid out.
struct CaptionsImpresion {
    quint8 estado = 0;
    QString observa;
    qint16 clase = 0;
    qint16 nroImagen = 0;
    QString titulo;
    QString tipoAfil;
};
report::Documento documentoOrden(const std::vector<report::Grupo>& grupos, const CaptionsImpresion& c,
                                 const DatosImpresion& datos, int tramos);

// The procedure, telling whether the order was shown: its preview opened or the maker's PDF
// handed to the desktop. `vista` is the preview (null on the PDF path and when nothing was shown).
struct ImpresionOrden {
    bool impresa = false;
    report::VistaPrevia* vista = nullptr;
};
ImpresionOrden fncImprimeOrden(qint32 nroOrden, qint16 sucursal, quint8 estado, const QString& observa, qint16 clase,
                               qint16 reimpresion, qint16 nroImagen, const QString& titulo, const QString& tipoAfil);

// The procedure. Returns the preview it opened (it lives until the operator closes it), or null:
// the PDF path, or a failed read (told to the operator).
report::VistaPrevia* prdImprimeOrden(qint32 nroOrden, qint16 sucursal, quint8 estado, const QString& observa,
                                     qint16 clase, qint16 reimpresion, qint16 nroImagen, const QString& titulo,
                                     const QString& tipoAfil);

} // namespace q
