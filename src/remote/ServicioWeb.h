#pragma once
// fncServicioWeb: the maker's document pages. The answer is a PDF that is saved in a private folder
// of the temp folder and opened with the desktop's viewer.
#include <QString>

namespace q {

// The page of a selector (0 to 6) with the list flag and the insurer's web number (compared as
// given, untrimmed); empty when that combination opens no request.
QString paginaServicioWeb(int selector, int listaSN, const QString& codObSoc);

// The folder the documents are saved in: made once per run inside gDirTemp (the system's temp
// folder when that is unset), readable by its owner only.
QString carpetaDocumentos();

// Posts `cuerpo` (build it with web::formulario) to the selector's page with the headers
// Content-Type, claveapi and cod_obsoc. With listaSN 1 the answer is a document: it is saved only
// when the page answered 200 with a body that starts with "%PDF-", under a name of its own
// ("RI", the date and time, the operator id, a unique tail, ".pdf"; nothing is overwritten), and
// its path is returned. Otherwise the first 50 characters of an answer of status 200.
// Anything else (no page for the selector, no answer, another status, an empty or non-PDF body,
// a file that cannot be written) returns the empty text; ErrorProceso names the page and what
// failed and the operator is told.
QString fncServicioWeb(const QString& cuerpo, const QString& claveApi, const QString& codObSoc, int listaSN,
                       int selector);

// Fetches the document as above and opens it with the desktop; false when there was nothing to
// open or the desktop could not open it (the operator has been told).
bool abreServicioWeb(const QString& cuerpo, const QString& claveApi, const QString& codObSoc, int selector);

} // namespace q
