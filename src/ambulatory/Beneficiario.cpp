#include "ambulatory/Beneficiario.h"

#include "binding/Conversion.h"
#include "remote/LlamaWS.h"
#include "remote/Servicios.h"
#include "remote/ValidaBeneficiario.h"
#include "search/Beneficiarios.h"
#include "search/Busqueda.h"
#include "search/Protocolo.h"
#include "search/Texto.h"
#include "startup/Datos.h"
#include "startup/EsperaBloqueo.h"
#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace q {

namespace {

using desktop::Buttons;
using desktop::Icon;

const QString kSinWS = QStringLiteral("Error al conectar al Web Service");
const QString kNoAutoriza = QStringLiteral("NO AUTORIZA");
const QString kTituloBusqueda = QStringLiteral("Búsqueda de Beneficiarios");
const QString kCaption = QStringLiteral("Beneficiarios");

// A search that could not run is shown, not taken for "nobody" (ErrorProceso of the runner).
void muestraFalloBusqueda()
{
    const Estado& e = estado();
    if (e.gErrNro2 == vb::errGivenUp)
        avisaAbandono();
    else if (e.gErrNro2 != 0)
        desktop::msgBox(e.gErrTexto2, Buttons::OK, Icon::Critical, kTituloBusqueda);
}

// After the insurer's own search found nobody: its failure, or that nobody matched (not after a
// browser closed without a pick, which keeps its search, nor after the keyword guard emptied the text).
// A name searched whole is told how to search by its start.
void muestraNingunoEncontrado(const QString& escrito, const QString& buscado, bool conSugerencia = true)
{
    const Estado& e = estado();
    if (e.gErrNro2 != 0) {
        muestraFalloBusqueda();
        return;
    }
    if (vb::Trim(buscado).isEmpty() || !e.gBusquedaSTR.isEmpty())
        return;
    const QString t = vb::Trim(escrito);
    QString mensaje = QStringLiteral("No se encontró ningún beneficiario para \"%1\".").arg(t);
    if (conSugerencia && !t.contains(u'%') && !fncEsNumero(t))
        mensaje += QStringLiteral(" Para buscar por el comienzo del nombre agregue %: %1%").arg(t);
    desktop::msgBox(mensaje, Buttons::OK, Icon::Information, kTituloBusqueda);
}

// The processing date of the services, from the window's server-date text; nothing when that
// text is not a date (the look-up then identifies nobody: no earlier answer may stand in).
std::optional<QString> fechaProceso(const ObraSocialBenef& os)
{
    const std::optional<QDateTime> fecha = vb::parseDate(os.fechaServidorTxt);
    if (!fecha) {
        desktop::msgBox(QStringLiteral("No se pudo leer la fecha del servidor: ") + os.fechaServidorTxt, Buttons::OK,
                        Icon::Critical, kTituloBusqueda);
        return std::nullopt;
    }
    return fecha->toString(QStringLiteral("yyyy/MM/dd"));
}

// A whole number from the operator's AutOperadores row of the institution; 0 when missing.
int numeroOperador(const QString& campo, bool& fallo)
{
    const QVariant v = fncBuscaValor(QStringLiteral("AutOperadores"), campo, QStringLiteral("ID_MInstituciones = ?"),
                                     {}, {estado().OperadorSesion.gIdInstitucion}, fallo);
    return static_cast<int>(vb::Val(fncNulo(v, true)));
}

// Remembers a beneficiary the service accepted; a failure is of no consequence to the look-up.
void recuerdaAfilWS(const Beneficiario& b, double nroDocumento)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO  NORQ.AfilWS  (NroAfil, Tipo_Documento, Nro_Documento, ApeyNom)  SELECT ? AS NroAfil, 1 AS TD, "
        "? AS nd, ? AS APE   Where Not Exists    (SELECT * FROM NORQ.AfilWS AF      WHERE AF.Tipo_Documento = 1 AND "
        "AF.Nro_Documento = ?   )");
    const db::Params valores{b.NroAfil, nroDocumento, b.Nombre_RSocial, nroDocumento};
    Estado& e = estado();
    try {
        if (e.gCnnOS && e.gCnnOS->isOpen())
            e.gCnnOS->execute(sql, valores);
        else
            fncEjecutaSQL(sql, valores);
    } catch (const vb::Error&) {
    }
}

// The number typed for insurer 6 stays in the document box, which the order stores in an integer
// column: one the column cannot hold would be identified and then refuse every store of the order.
bool cabeEnDocumento(const QString& texto)
{
    constexpr double kMinimo = -2147483648.0;
    constexpr double kMaximo = 2147483647.0;
    try {
        redondeaEntero(valMostrado(texto), kMinimo, kMaximo); // as the order's writer reads the box
        return true;
    } catch (const vb::Error&) {
        desktop::msgBox(
            QStringLiteral("El número de beneficiario %1 excede el que admite la orden (hasta %2).")
                .arg(texto)
                .arg(qint64(kMaximo)),
            Buttons::OK, Icon::Critical, kTituloBusqueda);
        return false;
    }
}

ResultadoBenef porServicioOSSEG(const ObraSocialBenef& os, const QString& texto, const QString& textoCaja)
{
    ResultadoBenef r;
    if (!cabeEnDocumento(texto)) {
        r.desenlace = Desenlace::TextoCorto;
        return r;
    }
    const std::optional<QString> fecha = fechaProceso(os);
    if (!fecha)
        return r;
    muestraEspera();
    bool falloProveedor = false;
    bool falloResponsable = false;
    const int proveedor = numeroOperador(QStringLiteral("Nro_Proveedor"), falloProveedor);
    const int responsable = numeroOperador(QStringLiteral("Nro_Responsable"), falloResponsable);
    if (falloProveedor || falloResponsable) {
        cierraEspera();
        if (esperaAbandonada())
            avisaAbandono();
        else
            desktop::msgBox(estado().gErrTexto, Buttons::OK, Icon::Critical, kTituloBusqueda);
        return r;
    }
    prdWSValidaBeneficiario(vb::Val(texto), *fecha, proveedor, responsable);
    cierraEspera();
    Estado& e = estado();
    if (!e.gRespondioWS)
        return r;

    // No quote of the answer may reach the row remembered below.
    QStringList valores = e.gValoresWSLista;
    for (QString& v : valores)
        v = fncReemplaza(v, QStringLiteral("'"), QStringLiteral(" "));
    e.fijaResultado(e.gCamposWSLista, valores);
    r.fila.prdArmaCampos();

    if (vb::UCase(r.fila.fncValorCampo(QStringLiteral("PROCESOESTADO"))) == u"N") {
        desktop::msgBox(r.fila.fncValorCampo(QStringLiteral("PROCESOOBSERVAC")), Buttons::OK, Icon::Critical,
                        kNoAutoriza);
        r.desenlace = Desenlace::Rechazado;
        return r;
    }
    Beneficiario& b = r.datos;
    b.Nro_Documento = textoCaja;
    b.Tipo_Documento = QStringLiteral("1");
    b.Nombre_RSocial = r.fila.fncValorCampo(QStringLiteral("AFILNOMBRE"));
    // Plan code, a blank, plan description. A plan without description is the code alone (never
    // the plan of the beneficiary shown before).
    const QString plan = r.fila.fncValorCampo(QStringLiteral("AFILPLAN"));
    const qsizetype blanco = plan.indexOf(u' ');
    b.Cod_Plan = blanco < 0 ? plan : plan.left(blanco);
    b.DesPlan = blanco < 0 ? plan : plan.mid(blanco + 1);
    b.edad = r.fila.fncValorCampo(QStringLiteral("AFILEDAD"));
    b.NroAfil = texto;
    b.MBeneficiarios_ID = textoCaja;
    recuerdaAfilWS(b, vb::Val(textoCaja));
    r.desenlace = Desenlace::Identificado;
    return r;
}

ResultadoBenef porServicioOSCERA(const QString& texto, const QString& textoCaja)
{
    ResultadoBenef r;
    Estado& e = estado();
    muestraEspera();
    // The answer goes to norq.OL_JSBenOscera as it came: its names are that procedure's business.
    const QString respuesta =
        fncLlamaWS(0,
                   web::formulario({{QStringLiteral("cuil_prestador"), e.gCuitPrestador},
                                    {QStringLiteral("nro_afil"), texto}}),
                   QStringLiteral("13"));
    if (vb::Trim(respuesta).isEmpty()) {
        cierraEspera();
        desktop::msgBox(web::conMotivo(kSinWS), Buttons::OK, Icon::Critical);
        return r;
    }
    e.gEncontroSN = false;
    e.gErrNro2 = 0;
    e.gErrTexto2.clear();
    prdBuscaSPParam(QStringLiteral("norq.OL_JSBenOscera"), {respuesta}, QStringLiteral("Valida Beneficiario"));
    cierraEspera();
    if (!e.gEncontroSN) {
        // The browser closed without a pick ends the look-up; an answer the procedure could not
        // evaluate (it failed, or gave no row) is a failure, never a refusal or nobody.
        if (e.gErrNro2 == vb::errGivenUp) {
            avisaAbandono();
        } else if (e.gErrNro2 != 0 || (!e.gBusquedaCancelada && e.gBusquedaSTR.isEmpty())) {
            web::fijaFallaEvaluacion(nombreWS(0), respuesta);
            desktop::msgBox(web::conMotivo(kSinWS), Buttons::OK, Icon::Critical);
        }
        return r;
    }
    r.fila.prdArmaCampos();
    // The verdict, and what it goes with: the name of an accepted beneficiary, the reason of a
    // refusal (which may be blank: the refusal is given without it).
    const bool aceptado = vb::UCase(vb::Trim(r.fila.fncValorCampo(QStringLiteral("CODESTADO")))) == u"B000";
    if (!web::fncFilaEvaluada(r.fila, nombreWS(0),
                              {{QStringLiteral("CODESTADO")},
                               aceptado
                                   ? web::DatoLeido{QStringLiteral("ApeyNom")}
                                   : web::DatoLeido{QStringLiteral("DESESTADO"), web::Lectura::Palabras}})) {
        desktop::msgBox(web::conMotivo(kSinWS), Buttons::OK, Icon::Critical);
        return r;
    }
    if (!aceptado) {
        desktop::msgBox(r.fila.fncValorCampo(QStringLiteral("DESESTADO")), Buttons::OK, Icon::Critical, kNoAutoriza);
        r.desenlace = Desenlace::Rechazado;
        return r;
    }
    Beneficiario& b = r.datos;
    b.Nro_Documento = textoCaja;
    b.Tipo_Documento = QStringLiteral("1");
    b.Nombre_RSocial = r.fila.fncValorCampo(QStringLiteral("ApeyNom"));
    b.Cod_Plan = QStringLiteral("400");
    b.DesPlan = QStringLiteral("OSCEARA NARANJA");
    b.NroAfil = texto;
    b.MBeneficiarios_ID = textoCaja;
    r.desenlace = Desenlace::Identificado;
    return r;
}

bool numeroSinPrimero(const QString& texto)
{
    return fncEsNumero(texto) || (texto.size() > 1 && fncEsNumero(texto.mid(1)));
}

// The insurer's procedures; the found flag says whether somebody was found. A tripped keyword
// guard searches nothing and counts as nobody.
bool porBaseDeDatos(const ObraSocialBenef& os, QString texto, const QString& fecha)
{
    const QString escrito = texto;
    Estado& e = estado();
    e.gCnnTrans.reset();
    e.gEncontroSN = false;
    e.gBusquedaCancelada = false;
    static const QString kBenef = QStringLiteral("NORQ.qryDatosBenef");
    static const QString kIapos = QStringLiteral("NORQ.prd_IaposValBen");
    switch (os.codigo) {
    case 3:
    case 13:
    case 33:
        prdBuscaBenefPlan(QStringLiteral("NORQ.qryDatosBenefFPlan"), texto, kCaption, 1, os.nroInterno, os.codigo);
        break;
    case 20: {
        if (!numeroSinPrimero(texto)) {
            prdBuscaBenef(kBenef, texto, kCaption, 1, os.nroInterno);
            if (!e.gEncontroSN) {
                muestraNingunoEncontrado(escrito, texto);
                return false;
            }
            LectorCampos fila;
            fila.prdArmaCampos();
            texto = vb::Trim(fila.fncValorCampo(QStringLiteral("NroAfil")));
            e.gEncontroSN = false;
        }
        // The service reports its own failure; an answer without the beneficiary is told as any
        // insurer's search that found nobody, naming the number asked for.
        const QString afiliado = texto;
        if (prdValidaBenefIapos(kIapos, texto, fecha) && !e.gEncontroSN)
            muestraNingunoEncontrado(afiliado, texto, false);
        return e.gEncontroSN;
    }
    default:
        prdBuscaBenef(kBenef, texto, kCaption, 1, os.nroInterno);
        break;
    }
    if (!e.gEncontroSN)
        muestraNingunoEncontrado(escrito, texto);
    return e.gEncontroSN;
}

} // namespace

ResultadoBenef fncBuscaBeneficiario(const ObraSocialBenef& os, const QString& textoCaja, VentanaBenef ventana)
{
    Estado& e = estado();
    e.gConexion = e.gConexionOS;
    ResultadoBenef r;
    if (vb::Trim(os.codigoCaja).isEmpty() || vb::Trim(os.descripcion).isEmpty()) {
        desktop::msgBox(QStringLiteral("Seleccione Obra Social"), Buttons::OK, Icon::Information);
        r.desenlace = Desenlace::SinObraSocial;
        return r;
    }
    QString texto = vb::Trim(textoCaja);
    const bool ambulatorio = ventana == VentanaBenef::Ambulatorio;
    if (ambulatorio && os.codigo == 6)
        return porServicioOSSEG(os, texto, textoCaja);
    if (ambulatorio && os.codigo == 23)
        return porServicioOSCERA(texto, textoCaja);

    if (texto.size() < 3) {
        desktop::msgBox(ambulatorio ? QStringLiteral("Digite al menos 3 letras para la busqueda")
                                    : QStringLiteral("Digite al menos 3 letras para la búsqueda"),
                        Buttons::OK, Icon::Critical, kTituloBusqueda);
        r.desenlace = Desenlace::TextoCorto;
        return r;
    }
    if (texto.startsWith(u'*'))
        texto = u'%' + texto.mid(1);
    if (!ambulatorio && os.codigo == 23)
        return porServicioOSCERA(texto, textoCaja);

    QString fecha;
    if (os.codigo == 20) {
        const std::optional<QString> f = fechaProceso(os);
        if (!f)
            return r;
        fecha = *f;
    }
    if (!porBaseDeDatos(os, texto, fecha)) {
        // Stopped with Esc, or its wait for another workstation given up: the boxes stay as the
        // operator left them.
        r.desenlace = e.gBusquedaCancelada || esperaAbandonada() ? Desenlace::SinCambios : Desenlace::NoEncontrado;
        return r;
    }
    r.fila.prdArmaCampos();
    Beneficiario& b = r.datos;
    b.Nro_Documento = r.fila.fncValorCampo(QStringLiteral("NroDoc"));
    b.Tipo_Documento = r.fila.fncValorCampo(QStringLiteral("TipoDoc"));
    b.Nombre_RSocial = r.fila.fncValorCampo(QStringLiteral("Apenom"));
    b.Cod_Plan = r.fila.fncValorCampo(QStringLiteral("Cod_Plan"));
    b.NroAfil = r.fila.fncValorCampo(QStringLiteral("NroAfil"));
    b.edad = r.fila.fncValorCampo(QStringLiteral("Edad"));
    b.DesPlan = r.fila.fncValorCampo(QStringLiteral("DesPlan"));
    r.desenlace = Desenlace::Encontrado;
    return r;
}

} // namespace q
