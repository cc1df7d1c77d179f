/*
 * Chooses the insurer a window works with and installs its settings in the program-wide Estado.
 * The functions in politica build per-window policies that say what a choice opens, refuses and
 * reads. prdCargaObrasSociales must run after login: it fills the shared recordset with the
 * insurers the operator may use, and every look-up here reads from it. prdSeleccionaObraSocial
 * writes each result both to the globals and to an ObraSocialActual. prdInstalaObraSocial later
 * puts that ObraSocialActual back into the globals, and ObraSocialInstalada restores the globals
 * when a scope ends.
 */
#include "startup/ObraSocial.h"

#include "platform/db/ConnectionString.h"
#include "platform/desktop/Desktop.h"
#include "platform/vb/Error.h"
#include "startup/Cifrado.h"
#include "startup/Datos.h"
#include "startup/FechaServidor.h"
#include "startup/Login.h"
#include "startup/Secretos.h"

#include <QStringList>

namespace q {

namespace politica {

namespace {
// Keys read for the authorisation windows; each one becomes an entry of actual.parametros.
const QStringList kClavesAutorizacion = {QStringLiteral("OnlineNOAuto"), QStringLiteral("OnlineNoUrgen"),
                                         QStringLiteral("CantMaxPrac"),  QStringLiteral("Descartable"),
                                         QStringLiteral("CtlMedFlia"),   QStringLiteral("RestriOL"),
                                         QStringLiteral("OLmjeOB")};
// When a policy lists these keys, their values are also copied into gWSBonosIAPOS and gBonoxWS.
const QStringList kClavesBonos = {QStringLiteral("WSBonosIAPOS"), QStringLiteral("BonoxWS")};
} // namespace

// With noConvenidas the combo shows only the row with Codigo 0; otherwise it shows every allowed
// insurer.
PoliticaObraSocial frmAutPrac(bool noConvenidas)
{
    PoliticaObraSocial p;
    p.filtroCombo = noConvenidas ? QStringLiteral("Codigo = 0") : QString();
    p.abreConexion = true;
    p.rechazaBloqueado = true;
    p.leeDatosWeb = true;
    p.leeCuitPrestador = true;
    p.parametros = kClavesAutorizacion;
    p.parametros << QStringLiteral("CtrlMax") << QStringLiteral("Tramos") << kClavesBonos;
    return p;
}

// The only policy here that refuses an insurer closed to internments.
PoliticaObraSocial frmAutInt()
{
    PoliticaObraSocial p;
    p.abreConexion = true;
    p.rechazaBloqueado = true;
    p.rechazaSinInternacion = true;
    p.leeDatosWeb = true;
    p.leeCuitPrestador = true;
    p.parametros = kClavesAutorizacion;
    return p;
}

PoliticaObraSocial frmReimpOrd()
{
    PoliticaObraSocial p;
    p.abreConexion = true;
    p.rechazaBloqueado = true;
    p.leeDatosWeb = true;
    p.leeCuitPrestador = true;
    p.parametros = {QStringLiteral("Tramos")};
    return p;
}

// releeOperador is false, so choosing here keeps the operator record as it was; with no parameters
// listed, gTramos is left unchanged.
PoliticaObraSocial frmTramos()
{
    PoliticaObraSocial p;
    p.filtroCombo = QStringLiteral("Codigo = 20");
    p.abreConexion = true;
    p.releeOperador = false;
    return p;
}

PoliticaObraSocial frmValidaTramos()
{
    PoliticaObraSocial p;
    p.filtroCombo = QStringLiteral("Codigo = 20");
    p.parametros = QStringList{QStringLiteral("Tramos")} + kClavesBonos;
    return p;
}

// The lists that print orders head the co-payment column by their own insurer's tramo setting.
PoliticaObraSocial frmAutPendRes()
{
    PoliticaObraSocial p;
    p.parametros = QStringList{QStringLiteral("Tramos")} + kClavesBonos;
    return p;
}

PoliticaObraSocial frmAutPendSinRes()
{
    PoliticaObraSocial p;
    p.leeCuitPrestador = true;
    return p;
}

PoliticaObraSocial lista()
{
    PoliticaObraSocial p;
    p.parametros = {QStringLiteral("Tramos")};
    return p;
}

} // namespace politica

namespace {

const QString kNoConecta = QStringLiteral("NO PUDO ESTABLECER CONECCION CON LA INSTITUCION");
const QString kNoPermitida = QStringLiteral("Obra Social No PERMITIDA");
const QString kSinInternacion = QStringLiteral("No Permite la carga de Internaciones");

QString texto(const QVariant& v)
{
    return fncNulo(v, false).toString();
}

// A TParamEspecial key of the insurer's database, as text (" " when missing).
QString parametroEspecial(const QString& clave)
{
    return texto(fncBuscaValor(QStringLiteral("TParamEspecial"), QStringLiteral("ValorCpo "),
                               QStringLiteral(" (NombreCpo = ?)"), {}, {clave}));
}

// Errors on close are swallowed so that a broken connection is still dropped. The globals are
// cleared only when they hold this same connection, and cnn is reset last because both comparisons
// need it.
void cierra(db::ConnectionPtr& cnn)
{
    if (cnn && cnn->isOpen()) {
        try {
            cnn->close();
        } catch (const vb::Error&) {
        }
    }
    Estado& e = estado();
    if (e.gCnnOS == cnn)
        e.gCnnOS.reset();
    if (e.gCnnTrans == cnn)
        e.gCnnTrans.reset();
    cnn.reset();
}

// Undoes the one-row filter the look-up leaves, so later lists see every insurer again; a failure
// to do so is ignored.
void quitaFiltro()
{
    if (auto& rst = estado().gRstObrasSociales) {
        try {
            rst->setFilter(QString());
        } catch (const vb::Error&) {
        }
    }
}

// The insurer's database cannot be used: the error pair and the message say so.
ResultadoEleccion sinConexion()
{
    Estado& e = estado();
    e.gErrTexto2 = QStringLiteral("No pudo Abrir conexion");
    e.gErrNro2 = -1;
    quitaFiltro();
    desktop::msgBox(kNoConecta, desktop::Buttons::OK, desktop::Icon::Critical);
    return ResultadoEleccion::SinConexion;
}

// The insurer's row in the operator's list, left in the lookup lists as the look-up leaves it
// (the enciphered connection string stays out of them).
bool buscaObraSocial(int codigo, ObraSocialActual& a, QString& coneccion)
{
    // A missing recordset or a code with no row both give false. Only the missing-row case records
    // gEncontroSN = false and clears the filter. On success the filter stays on that one row.
    Estado& e = estado();
    db::RecordsetPtr rst = e.gRstObrasSociales;
    if (!rst)
        return false;
    rst->setFilter(QStringLiteral("Codigo = %1").arg(codigo));
    if (rst->bof() || rst->eof()) {
        e.gEncontroSN = false;
        rst->setFilter(QString());
        return false;
    }
    QStringList campos;
    QStringList valores;
    for (int i = 0; i < rst->fieldCount(); ++i) {
        const QString nombre = rst->field(i).name;
        if (nombre.compare(QStringLiteral("Coneccion"), Qt::CaseInsensitive) == 0)
            continue;
        campos << nombre;
        valores << texto(rst->value(i));
    }
    e.fijaResultado(campos, valores);
    e.gEncontroSN = true;

    // An absent column reads as a null QVariant instead of failing.
    auto columna = [&](const char* nombre) -> QVariant {
        const int i = rst->fieldIndex(QString::fromLatin1(nombre));
        return i < 0 ? QVariant() : rst->value(i);
    };
    a.Codigo = fncValEntero(columna("Codigo"));
    a.Descripcion = texto(columna("Descripcion")).trimmed();
    a.NroInterno = fncValEntero(columna("NroInterno"));
    a.AdmiteAdj = fncValEntero(columna("AdmiteAdj"));
    a.ControlaDeuda = fncValEntero(columna("ControlaDeuda"));
    a.NroImagen = fncValEntero(columna("NroImagen"));
    a.NoPermiteInterna = fncValEntero(columna("NoPermiteInterna"));
    // Handed back still enciphered; the caller deciphers it.
    coneccion = columna("Coneccion").toString();
    return true;
}

// A bar table that cannot be read lets nobody through: its error is shown before the refusal.
bool operadorBloqueado(int codigo)
{
    // An operator who was not read, or whose id is -9999, counts as barred without querying.
    const Operador& op = estado().OperadorSesion;
    if (!op.leido || op.gOperadoresID == -9999)
        return true;
    bool fallo = false;
    const QVariant bar = fncBuscaValor(QStringLiteral("TOpObSocNO"), QStringLiteral("operadores_ID"),
                                       QStringLiteral(" (operadores_ID = ?) AND (CodObSoc = ?)"), {},
                                       {op.gOperadoresID, codigo}, fallo);
    if (fallo) {
        desktop::msgBox(estado().gErrTexto, desktop::Buttons::OK, desktop::Icon::Critical);
        return true;
    }
    // A matching row yields the operator's own id, so a nonzero value means the pair is listed as
    // barred.
    return fncValEntero(bar) != 0;
}

// A read after the switch: a failing one leaves its target as it was and the choice goes on.
template <typename F> void lee(F&& lectura)
{
    try {
        lectura();
    } catch (const vb::Error&) {
    }
}

// Keeps the values this choice produced so that prdInstalaObraSocial can put them back later.
void guardaEstado(ObraSocialActual& a)
{
    const Estado& e = estado();
    a.operador = e.OperadorSesion;
    a.claveApi = e.gClaveApi;
    a.nroObSocWeb = e.gNroObSocWeb;
    a.cuitPrestador = e.gCuitPrestador;
}

} // namespace

// Every TOSConec row except those TOpObSocNO bars for this operator's id, so it needs the operator
// already read.
void prdCargaObrasSociales()
{
    Estado& e = estado();
    e.gRstObrasSociales =
        fncAbreRst(QStringLiteral("Select *  from NORQ.TOSConec ts  where  not exists ( select * from  "
                                  "NORQ.TOpObSocNO where operadores_ID = ? AND CodObSoc = ts.codigo) "),
                   {e.OperadorSesion.gOperadoresID});
}

// The policy's combo filter is applied only while the list is built; an insurer with Codigo 20 and
// description "X  " gives the item "20 - X".
std::vector<std::pair<int, QString>> fncItemsObraSocial(const PoliticaObraSocial& politica)
{
    std::vector<std::pair<int, QString>> items;
    db::RecordsetPtr rst = estado().gRstObrasSociales;
    if (!rst)
        return items;
    rst->setFilter(politica.filtroCombo);
    for (rst->moveFirst(); !rst->eof(); rst->moveNext()) {
        const int codigo = fncValEntero(rst->value(QStringLiteral("Codigo")));
        items.emplace_back(codigo, QStringLiteral("%1 - %2").arg(codigo).arg(
                                       texto(rst->value(QStringLiteral("Descripcion"))).trimmed()));
    }
    rst->setFilter(QString());
    return items;
}

// With no code nothing is touched. Otherwise the previous choice is dropped first, so every
// failure below leaves no insurer and no connection of the old one.
ResultadoEleccion prdSeleccionaObraSocial(std::optional<int> codigo, const PoliticaObraSocial& politica,
                                          ObraSocialActual& actual)
{
    Estado& e = estado();
    if (!codigo)
        return ResultadoEleccion::SinSeleccion;

    e.gConexionOS = e.gConexionBase;
    e.gConexion = e.gConexionBase;
    prdCierraConexiones();
    cierra(actual.cnnOS);
    e.gCnnTrans.reset();
    e.gCnnOS.reset();
    // Clears elegida along with everything else; it becomes true only at the end.
    actual = ObraSocialActual{};

    QString coneccion;
    if (!buscaObraSocial(*codigo, actual, coneccion))
        return ResultadoEleccion::NoEncontrada;

    try {
        // Read where the catalog that names it lives, not in this workstation's settings folder.
        e.gConexionOS = db::anchorToCatalog(fncEncriptar(coneccion), e.gConexionBase);
    } catch (const vb::Error&) {
        // A stored string the cipher cannot read names no database: as if it could not be opened
        // (both strings are still on the central database).
        return sinConexion();
    }
    e.gConexion = e.gConexionOS;
    actual.conexionOS = e.gConexionOS;

    // One connection is shared by gCnnOS, gCnnTrans and actual; policies that do not ask for one
    // keep no connection.
    if (politica.abreConexion) {
        db::ConnectionPtr cnn = fncAbreConexion();
        if (!cnn)
            return sinConexion();
        e.gCnnOS = cnn;
        e.gCnnTrans = cnn;
        actual.cnnOS = cnn;
    }

    // Closed to internments: refused before the operator is re-read, whatever his bar.
    const auto sinInternacion = [&] {
        desktop::msgBox(actual.Descripcion + QStringLiteral(" \r\n") + kSinInternacion, desktop::Buttons::OK,
                        desktop::Icon::Critical);
        cierra(actual.cnnOS);
        actual = ObraSocialActual{};
        e.gConexionOS = e.gConexionBase;
        e.gConexion = e.gConexionBase;
        return ResultadoEleccion::SinInternacion;
    };
    // Checked twice: here from the insurer's row, and again after the operator is re-read, for an
    // id of -9999.
    if (politica.rechazaSinInternacion && actual.NoPermiteInterna == 1)
        return sinInternacion();

    if (politica.releeOperador)
        prdLeeOperador(e.OperadorSesion.gNroIngreso);

    if (politica.rechazaSinInternacion && e.OperadorSesion.gOperadoresID == -9999) {
        quitaFiltro();
        return sinInternacion();
    }

    if (politica.rechazaBloqueado && operadorBloqueado(actual.Codigo)) {
        quitaFiltro();
        desktop::msgBox(kNoPermitida, desktop::Buttons::OK, desktop::Icon::Critical);
        return ResultadoEleccion::NoPermitida;
    }

    for (const QString& clave : politica.parametros)
        actual.parametros.insert(clave, parametroEspecial(clave));
    // Only keys the policy reads update these globals; the others keep the previous insurer's
    // values.
    if (politica.parametros.contains(QStringLiteral("Tramos")))
        e.gTramos = fncValEntero(actual.parametro(QStringLiteral("Tramos")));
    if (politica.parametros.contains(QStringLiteral("WSBonosIAPOS")))
        e.gWSBonosIAPOS = fncValEntero(actual.parametro(QStringLiteral("WSBonosIAPOS")));
    if (politica.parametros.contains(QStringLiteral("BonoxWS")))
        e.gBonoxWS = fncValEntero(actual.parametro(QStringLiteral("BonoxWS")));
    e.gAdmiteAdj = actual.AdmiteAdj;

    // The reads are independent: a failing one leaves its global as it was and the rest still run.
    // gFechaServidor is replaced only by a valid date.
    if (politica.leeDatosWeb) {
        lee([&] {
            if (const QDateTime fecha = fncFechaServidor(); fecha.isValid())
                e.gFechaServidor = fecha;
        });
        lee([&] { e.gClaveApi = fncEncriptar(leerSecretos().claveApiCifrada); });
        lee([&] { e.gNroObSocWeb = parametroEspecial(QStringLiteral("NroObSocWeb")).trimmed(); });
    }
    if (politica.leeCuitPrestador) {
        lee([&] {
            const QVariant cuit =
                fncBuscaValor(QStringLiteral("qryOL_Prestador"), QStringLiteral("CUIT "),
                              QStringLiteral(" (NroIngreso = ?)"), {}, {e.OperadorSesion.gNroIngreso});
            e.gCuitPrestador = texto(cuit).trimmed();
        });
    }

    // These flags tell prdInstalaObraSocial which of the web and CUIT values belong to this
    // choice.
    actual.leyoDatosWeb = politica.leeDatosWeb;
    actual.leyoCuit = politica.leeCuitPrestador;
    actual.tramos = e.gTramos;
    actual.wsBonosIAPOS = e.gWSBonosIAPOS;
    actual.bonoxWS = e.gBonoxWS;
    guardaEstado(actual);
    // Set last, so every earlier return leaves the choice unmade.
    actual.elegida = true;
    return ResultadoEleccion::Elegida;
}

void prdInstalaObraSocial(const ObraSocialActual& a)
{
    Estado& e = estado();
    // With no choice made the globals go back to the central database, and the connections are
    // released from them without being closed.
    if (!a.elegida) {
        e.gConexionOS = e.gConexionBase;
        e.gConexion = e.gConexionBase;
        e.gCnnOS.reset();
        e.gCnnTrans.reset();
        return;
    }
    e.gConexionOS = a.conexionOS;
    e.gConexion = a.conexionOS;
    e.gCnnOS = a.cnnOS;
    e.gCnnTrans = a.cnnOS;
    e.OperadorSesion = a.operador;
    e.gAdmiteAdj = a.AdmiteAdj;
    e.gTramos = a.tramos;
    e.gWSBonosIAPOS = a.wsBonosIAPOS;
    e.gBonoxWS = a.bonoxWS;
    // Values the window's own choice did not read are not its insurer's: they are left alone.
    if (a.leyoDatosWeb) {
        e.gClaveApi = a.claveApi;
        e.gNroObSocWeb = a.nroObSocWeb;
    }
    if (a.leyoCuit)
        e.gCuitPrestador = a.cuitPrestador;
}

namespace {
// The program-wide variables an insurer choice installs, in one tuple of references.
auto instalado(Estado& e)
{
    // std::tie builds a tuple of references, so assigning a tuple to it writes each value back
    // into its global.
    return std::tie(e.gConexionOS, e.gConexion, e.gCnnOS, e.gCnnTrans, e.OperadorSesion, e.gAdmiteAdj, e.gTramos,
                    e.gWSBonosIAPOS, e.gBonoxWS, e.gClaveApi, e.gNroObSocWeb, e.gCuitPrestador);
}
} // namespace

// guardado_ is filled from the globals at construction; the destructor assigns it back through the
// references.
ObraSocialInstalada::ObraSocialInstalada() : guardado_(instalado(estado())) {}

ObraSocialInstalada::~ObraSocialInstalada()
{
    instalado(estado()) = guardado_;
}

void prdCierraObraSocial(ObraSocialActual& a)
{
    // Clears from the globals only what shares this connection; the other installed values stay as
    // they were.
    cierra(a.cnnOS);
    a.elegida = false;
}

bool fncPideObraSocial(const ObraSocialActual& actual)
{
    // The message appears only when nothing is chosen, and the false return lets the caller stop.
    if (actual.elegida)
        return true;
    desktop::msgBox(QStringLiteral("Elija la Obra Social"), desktop::Buttons::OK, desktop::Icon::Information);
    return false;
}

} // namespace q
