#pragma once
// The program-wide state: the module variables every subsystem reads, under their own names,
// in one place. Tests call reset() between cases.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QWidget;
class QComboBox;

namespace q {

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
    bool gConArgumento = false;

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

    // Start-up.
    QString gUsuarioBD;
    QString gClaveBD;
    QStringList gServidores;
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
    QString gArchivosAdj; // ListaAdjuntos: full paths joined by ";"

    // Current objects of the binding, list and combo routines.
    QWidget* gFormActual = nullptr;
    QWidget* gLtwActual = nullptr;
    QComboBox* gComboActual = nullptr;
    int gItemActual = -1;

    void reset() { *this = Estado{}; }
};

Estado& estado();

} // namespace q
