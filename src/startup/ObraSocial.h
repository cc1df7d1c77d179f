#pragma once
// ObraSocialActual: the insurer a work window chose, and the switch of the program-wide connection
// variables to its database. Built once; each window passes the policy of what its choice does.
//
// Each window keeps its own ObraSocialActual and re-installs it at the start of each of its handlers
// (prdInstalaObraSocial), so a choice made in another window never makes this one read or write that
// other insurer's database.
#include "platform/db/Connection.h"
#include "startup/Estado.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace q {

struct PoliticaObraSocial {
    QString filtroCombo;           // Filter of gRstObrasSociales while the combo fills ("Codigo = 20")
    bool abreConexion = false;     // opens gCnnOS (the windows that write or print orders)
    bool releeOperador = true;     // re-reads the operator in the insurer's database
    bool rechazaBloqueado = false; // refuses an operator barred from the insurer
    bool leeDatosWeb = false;      // server date, gClaveApi and gNroObSocWeb
    bool leeCuitPrestador = false; // gCuitPrestador
    bool rechazaSinInternacion = false; // refuses NoPermiteInterna and an operator marked -9999
    QStringList parametros;        // TParamEspecial keys the window reads
};

// The policies of the work windows.
namespace politica {
PoliticaObraSocial frmAutPrac(bool noConvenidas);
PoliticaObraSocial frmAutInt();
PoliticaObraSocial frmReimpOrd();
PoliticaObraSocial frmTramos();
PoliticaObraSocial frmValidaTramos();
PoliticaObraSocial frmAutPendRes();
PoliticaObraSocial frmAutPendSinRes();
PoliticaObraSocial lista(); // frmAutRea, frmPerAutRea, frmAutAnulada, frmCierraInternacion, rfrmCargado
} // namespace politica

struct ObraSocialActual {
    bool elegida = false;

    // Columns of the insurer's TOSConec row.
    int Codigo = 0;
    QString Descripcion;
    int NroInterno = 0;
    int AdmiteAdj = 0;
    int ControlaDeuda = 0;
    int NroImagen = 0;
    int NoPermiteInterna = 0;

    // What the choice installed; re-installed by each handler of the window.
    QString conexionOS; // deciphered; never shown or written down
    db::ConnectionPtr cnnOS;
    Operador operador;
    QMap<QString, QString> parametros; // TParamEspecial values as read (" " when missing)
    bool leyoDatosWeb = false;         // claveApi and nroObSocWeb belong to this insurer (else left alone)
    QString claveApi;
    QString nroObSocWeb;
    bool leyoCuit = false;
    QString cuitPrestador;
    int tramos = 0;
    int wsBonosIAPOS = 0;
    int bonoxWS = 0;

    // A TParamEspecial value the choice read, " " when missing.
    QString parametro(const QString& clave) const { return parametros.value(clave, QStringLiteral(" ")); }
};

enum class ResultadoEleccion {
    Elegida,
    SinSeleccion, // no item selected: nothing switched
    NoEncontrada, // not in the operator's insurer list: the strings stay on the central database
    SinConexion,  // the insurer's database could not be opened ("NO PUDO ESTABLECER CONECCION ...")
    NoPermitida,  // the operator is barred from the insurer ("Obra Social No PERMITIDA")
    SinInternacion, // the insurer takes no internment requests from this operator
};

// gRstObrasSociales: the insurers of TOSConec the logged-in operator has no bar row for
// (Nothing when the query fails).
void prdCargaObrasSociales();

// The items of the insurer combo: code and "code - name", under the window's filter.
std::vector<std::pair<int, QString>> fncItemsObraSocial(const PoliticaObraSocial& politica);

// prdSeleccionaObraSocial: the choice of the insurer `codigo` (nullopt: no item selected). Shows the
// refusal messages itself; on anything but Elegida the window removes the combo's selection, clears its
// insurer fields and focuses the combo. `actual` is replaced (its previous connection closed).
ResultadoEleccion prdSeleccionaObraSocial(std::optional<int> codigo, const PoliticaObraSocial& politica,
                                          ObraSocialActual& actual);

// Puts the window's insurer back into the program-wide variables. A window without an insurer
// installs the central database and no insurer connection.
void prdInstalaObraSocial(const ObraSocialActual& actual);

// When the window closes: its insurer connection is closed and released.
void prdCierraObraSocial(ObraSocialActual& actual);

// A look-up in the insurer's database needs the window's insurer: without one nothing is searched
// (the central database holds none of those tables) and the operator is asked for it ("Elija la Obra
// Social"); false then, and the window sends the focus to its insurer combo.
bool fncPideObraSocial(const ObraSocialActual& actual);

// The insurer installed in the program-wide variables when the object is made (connection strings
// and connections, operator, insurer parameters, API key and CUIT), put back when it goes: a caller
// that waits (a peer's answer, a window it opened) goes on with its own insurer, whatever ran meanwhile.
class ObraSocialInstalada {
public:
    ObraSocialInstalada();
    ~ObraSocialInstalada();
    ObraSocialInstalada(const ObraSocialInstalada&) = delete;
    ObraSocialInstalada& operator=(const ObraSocialInstalada&) = delete;

private:
    std::tuple<QString, QString, db::ConnectionPtr, db::ConnectionPtr, Operador, int, int, int, int, QString, QString,
               QString>
        guardado_;
};

} // namespace q
