#pragma once
// The insurer OSSEG's SOAP 1.1 service ValidarBeneficiarioWS.Execute: prdWSValidaBeneficiario builds
// the envelope, fncEnviaSOAP posts it and fncRecorreNodos flattens the answer's leaves into
// gCamposWS / gValoresWS, which the caller reads like a look-up result when gRespondioWS is true.
#include "remote/Web.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace q {

inline const QString kAccionValidaBeneficiario = QStringLiteral("OssegWebServeraction/AVALIDARBENEFICIARIOWS.Execute");
inline const QString kCaminoValidaBeneficiario =
    QStringLiteral("/OssegWebServer/servlet/com.ossegwebserver.avalidarbeneficiariows?wsdl");

// The request envelope, blank for blank as the service has always received it. The date goes
// as given, with "&", "<" and ">" escaped so that no text can change the envelope's shape.
QString sobreValidaBeneficiario(double nroAfiliado, const QString& fechaProceso, int proveedor, int responsable);

// Posts the envelope to `url` (a full http address) with the headers Man, Content-Type and
// SOAPAction, waiting without taking the operator's input. True when the answer had status 200;
// `respuesta` holds what came back (or the failure that kept it from coming).
bool fncEnviaSOAP(const QString& sobre, const QString& accion, const QString& url, web::Respuesta& respuesta);

// The leaf elements of a document, in document order: their names as written (prefix included)
// and their texts as they stand.
struct HojasXml {
    QStringList nombres;
    QStringList textos;
};

// Walks the document element depth first. Fails (nullopt, `error` says why) on a text that is not
// well-formed XML, on a document type declaration or entity reference (nothing external is ever
// read) and on a document without any leaf.
std::optional<HojasXml> fncRecorreNodos(const QByteArray& xml, QString* error = nullptr);

// Asks the service whether the beneficiary is covered on `fechaProceso` ("yyyy/mm/dd"). Sets
// gRespondioWS false first; with a well-formed answer of status 200 that carries what the look-up
// reads (PROCESOESTADO, and AFILNOMBRE not blank unless the verdict is "N"; a SOAP fault never)
// fills gCamposWS / gValoresWS (and their lists) and sets it true. Otherwise the lists keep what they had, ErrorProceso names
// what failed and the operator sees "Error al conectar al Web Service" with the reason under it.
void prdWSValidaBeneficiario(double nroAfiliado, const QString& fechaProceso, int proveedor, int responsable);

} // namespace q
