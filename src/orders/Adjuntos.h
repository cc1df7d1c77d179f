#pragma once
// What the order writers do around a store for the maker's services: refresh the API key and the
// insurer's number there, and upload the pending attachments once the order is stored.
#include "platform/db/Connection.h"

namespace q {

// gClaveApi from the stored token (left as it is when the token cannot be read).
void refrescaClaveApi();
// refrescaClaveApi, and gNroObSocWeb from the insurer's TParamEspecial read on `cnn` (trimmed; a
// missing key reads as empty). A value that cannot be read leaves the one held.
void refrescaDatosWeb(db::Connection& cnn);

// After a committed store: when ListaAdjuntos (gArchivosAdj) holds files, they go up for order
// `numero` with the query "nroorden=N" (kept in gQueryAdj). A failed upload is shown to the operator,
// naming the files, and leaves the stored order as it is. The list is emptied and ErrorProceso
// cleared either way: the files were for this order and never reach another one.
void subeAdjuntos(int numero);

// After a request sent on line (insurer 23), which goes without attachments: when ListaAdjuntos
// holds files, the operator is told that they were not sent, naming them, and the list is emptied:
// the request they were picked for has gone.
void avisaAdjuntosNoEnviados();

} // namespace q
