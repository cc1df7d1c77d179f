#pragma once
// The beneficiary of a request, found by the path of the insurer chosen in the window: insurer 6
// through its SOAP service (accepted beneficiaries remembered in AfilWS), 23 through the maker's
// beneficiary service evaluated by OL_JSBenOscera, every other insurer through its beneficiary
// procedures (20 through the IAPOS service). Widget-free: the window hands in what its boxes hold
// and writes the answer back. The ambulatory and the internment windows share it.
#include "binding/Campos.h"

#include <QString>

namespace q {

// The insurer as the window's insurer choice set it up.
struct ObraSocialBenef {
    int codigo = 0;           // of the item chosen in CboOS
    QString codigoCaja;       // txtCampos(2): blank when no insurer is set up
    QString descripcion;      // lblDatos(2): blank when no insurer is set up
    int nroInterno = 0;       // the insurer's internal number, passed to the procedures
    QString fechaServidorTxt; // FechaServidorTxt: the processing date of the services of 6 and 20
};

// The internment window applies the 3-letter rule to insurer 23 too, has no path of its own for
// insurer 6 (searched like any other) and writes its length message with an accent.
enum class VentanaBenef { Ambulatorio, Internacion };

enum class Desenlace {
    SinObraSocial, // "Seleccione Obra Social" shown: focus to CboOS
    TextoCorto,    // the text cannot be searched (the 3-letter message, or insurer 6's number that the
                   // order's document cannot hold, shown): focus to the document box, its text kept
    SinCambios,    // nothing identified and the window stays as it is (a failed service or evaluation
                   // was shown; an evaluation that found nobody ends silently)
    Rechazado,     // the service of 6 or 23 refused the beneficiary (reason shown): document box emptied
    NoEncontrado,  // nobody found, or the browser closed without a pick: beneficiary boxes emptied
    Identificado,  // accepted by the service of 6 or 23: taken without the eligibility checks
    Encontrado,    // found in the insurer's database: the eligibility checks follow on `fila`
};

// What the identification writes into the window (ambulatory box numbers).
struct Beneficiario {
    QString Nro_Documento;     // txtCampos(3): NroDoc (6 and 23 leave the typed text as it is)
    QString Tipo_Documento;    // txtCampos(8)
    QString Nombre_RSocial;    // txtCampos(10) and lblDatos(3)
    QString Cod_Plan;          // txtCampos(11)
    QString NroAfil;           // txtCampos(13)
    QString edad;              // txtCampos(15)
    QString MBeneficiarios_ID; // txtCampos(29): 6 and 23 the typed text; the checks set it otherwise
    QString DesPlan;           // lblDatos(5): 6 and 23 (the checks set it otherwise)
};

struct ResultadoBenef {
    Desenlace desenlace = Desenlace::SinCambios;
    Beneficiario datos;
    LectorCampos fila; // the found row by field name (Encontrado), for the eligibility checks
};

// cmdBusBenef's search: `textoCaja` is the document box as typed (trimmed here). Uses the
// program-wide insurer connection (gConexion is set to gConexionOS first), shows its own messages
// and the wait window around the web calls.
ResultadoBenef fncBuscaBeneficiario(const ObraSocialBenef& os, const QString& textoCaja,
                                    VentanaBenef ventana = VentanaBenef::Ambulatorio);

} // namespace q
