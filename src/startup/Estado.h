#pragma once
// The program-wide state: the module variables every subsystem reads, under their own names,
// in one place. Tests call reset() between cases.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionPool.h"
#include "platform/db/StreamedRead.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QWidget;
class QComboBox;

namespace q {

class ListView;

// OperadorSesion: the logged-in operator, set by the login and re-read in each insurer database.
struct Operador {
    QString gNomOpe;
    int gOperadoresID = 0; // -9999 in an insurer database bars the operator from that insurer
    int gSucursal = 0;
    int gAgencia = 0;
    int gNroIngreso = 0;
    int gIdInstitucion = 0;
    int gMatricula = 0;
    bool gAccesoObSoc20 = true; // set by the login only
    bool leido = false;         // false when the last read found no row for the operator
};

struct Estado {
    // Connections: the active string every helper opens, the one fixed at start-up, the chosen insurer's.
    QString gConexion;
    QString gConexionBase;
    QString gConexionOS;
    db::ConnectionPtr gCnnOS;
    db::ConnectionPtr gCnnTrans;
    // The connections the reads and procedure runners keep open per connection string, and the
    // look-ups' background readers; closed on the insurer choice and at the program's end.
    db::ConnectionPool conexiones;
    db::ReaderPool lectores;
    bool gConArgumento = false;
    // The connection builder's inputs: the database login, its password (deciphered, in memory only),
    // the candidate servers, and the position of the one in use (kept between calls, 0 to 255).
    QString gUsuarioBD;
    QString gClaveBD;
    QStringList gServidores;
    quint8 gIndiceServidor = 0;

    // ErrorAcceso and ErrorProceso.
    QString gErrTexto;
    int gErrNro = 0;
    QString gErrTexto2;
    int gErrNro2 = 0;

    // Stored-procedure arguments for the next runner, list loader or search.
    std::vector<QVariant> gParamsSP;

    // ResultadoBusqueda.
    QString gCampos;
    QString gValores;
    QString gSeparador = QStringLiteral("~");
    bool gEncontroSN = false;
    QString gCamposSel;
    QString gValoresSel;
    QString gSeparadorSel;
    // The same row as lists, so a "~" inside a value cannot shift the names against the values:
    // the readers use them while gCampos/gValores still hold exactly their joined texts.
    QStringList gCamposLista;
    QStringList gValoresLista;
    // Writers of a look-up result set it through here (joined texts and lists together).
    void fijaResultado(const QStringList& campos, const QStringList& valores);
    // The split shared by the windows that read the program-wide pair.
    QStringList gVecCampos;
    QStringList gVecValores;

    // The look-up under way and the record browser (search/). gBusquedaSTR is the statement or
    // procedure of the last look-up; gCpoID1..4 the key fields the browser's pick copies; the temp
    // table of the last IAPOS beneficiary search (empty when none is pending).
    QString gBusquedaSTR;
    // The operator stopped the last look-up with Esc before it found anything: nothing it leaves
    // means "not found", and the caller leaves its boxes as they were.
    bool gBusquedaCancelada = false;
    // The last look-up read rows: one, or several offered in the browser (picked or not). Without
    // it, "nothing matched" and "the browser closed without a pick" read the same.
    bool gBusquedaConFilas = false;
    QString gCpoID1;
    QString gCpoID2;
    QString gCpoID3;
    QString gCpoID4;
    QString gConecStrBus;
    QString gTablaTmpWS;
    // The browser's pick as lists beside its joined texts (a "~" inside a value stays one entry).
    QStringList gCamposSelLista;
    QStringList gValoresSelLista;
    // The dialog variables of the browser and its search, filter and sort dialogs.
    QPointer<QWidget> gFormGrilla;
    QString gDatosGrilla[5]; // entries 1 to 4; 0 unused
    QStringList gParamDialogo;
    QString gResultadoDlg;
    QString gFiltroADO;
    QString gFiltroReporte;

    // Settings file VUDIRAVO.INI, as start-up read and completed it. Only the branch mode's server
    // list changes what the program does; the rest is kept as read.
    QString gServidorSQL;
    QString gCaminoDatos;
    QString gNombreAPP;
    QString gDisqueteraBackup;
    QString gCaminoRar;
    QString gImpRecibos;
    QString gImpFacturas;
    QString gImpFacturasA;
    QString gImpCheques;
    QString gImpCupones;
    QString gBandejaFacturas;
    QString gBandejaRecibos;
    QString gBandejaCheques;
    qint16 gPtoVtaFacturas = 0;
    qint16 gPtoVtaRecibos = 0;
    qint16 gPtoVtaOPagos = 0;
    qint16 gPtoVtaRemitos = 0;
    qint16 gPtoVtaOtros = 0;

    // Start-up.
    QString gBaseLocal;
    QString gDirTemp;
    QString gNamePuesto;
    int gParamSucursal = 0;
    int gParamTipoCupon = 0;
    int gParamControlaPlan = 0;
    QString gNombreRSocial;
    int gMuestraDiagAmb = 0;
    QString gVersionMinima;
    QString gVersion;
    bool gIngresoOK = false;

    // Session.
    Operador OperadorSesion;
    QDateTime gFechaServidor;
    db::RecordsetPtr gRstObrasSociales;
    QString gClaveApi;
    QString gNroObSocWeb;
    QString gCuitPrestador;
    // Insurer parameters of the last choice.
    int gAdmiteAdj = 0;
    int gTramos = 0;
    int gWSBonosIAPOS = 0;
    int gBonoxWS = 0;
    db::RecordsetPtr gRstReporte; // the rows of the last list report
    QString gArchivosAdj; // ListaAdjuntos: full paths joined by ";"
    // The last SOAP beneficiary check: whether it answered, and its leaf names and texts joined by
    // "~" (and as lists, so a "~" inside a text cannot shift the values against the names).
    bool gRespondioWS = false;
    QString gCamposWS;
    QString gValoresWS;
    QStringList gCamposWSLista;
    QStringList gValoresWSLista;
    QString gTextoMensaje; // the body of frmMensaje at its last closing
    // The internment order just stored, and the query of its attachment upload ("nroorden=N").
    int gNroOrden = 0;
    QString gQueryAdj;
    // Insurer 20's vouchers: the answer of the validation window for the order it was opened for
    // ("S" validated, "N" otherwise), the parts of the last coverage-state text, the reason code of
    // its last blocking state, and the voucher count (ten-thousandths: money with four decimals) and
    // norm of the last practice queried.
    QString gRespValidaBonos = QStringLiteral("N");
    QStringList gRtaIapos;
    qint16 gCodBajaOrden = 0;
    qint64 gImpBonos = 0;
    QString gNorma;

    // Current objects of the binding, list and combo routines.
    // Guarded: a control unloaded after being made current reads as unset, not as a dangling pointer.
    QPointer<QWidget> gFormActual;
    QPointer<ListView> gLtwActual;
    QPointer<QComboBox> gComboActual;
    int gItemActual = -1; // row index of the list item just clicked
    int gPosTag = 0;      // position of the first ";" of the window Tag last read
    QVariant gIdGrabado;  // key of the row last saved by fncGrabaRegistro; Null after a failure

    void reset() { *this = Estado{}; }
};

Estado& estado();

} // namespace q
