#include "startup/Main.h"

#include "platform/desktop/AboveOthers.h"
#include "platform/desktop/Activa.h"
#include "platform/desktop/Desktop.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "startup/Carpeta.h"
#include "startup/Cifrado.h"
#include "startup/Conexion.h"
#include "startup/Configuracion.h"
#include "startup/Datos.h"
#include "startup/Estado.h"
#include "startup/FechaServidor.h"
#include "startup/InstanciaUnica.h"
#include "startup/ObraSocial.h"
#include "startup/Pasos.h"
#include "startup/Secretos.h"
#include "startup/Version.h"
#include "startup/frmEsperando.h"
#include "startup/frmLogin.h"
#include "startup/mmain00.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

namespace q {

namespace {

const QString kTituloConexion = QStringLiteral("Error en la conexión");

void critico(const QString& texto, const QString& titulo = {})
{
    desktop::msgBox(texto, desktop::Buttons::OK, desktop::Icon::Critical, titulo);
}

// Ends start-up: every window of start-up closes with it.
[[noreturn]] void termina()
{
    frmEsperando::cerrar();
    desktop::terminate(1);
}

// The program read the user name into a 25-character buffer (with the NUL).
constexpr int kLargoUsuario = 24;

QString textoCampo(const db::RecordsetPtr& rst, const QString& campo)
{
    const QVariant v = fncCampoRst(rst, campo, false);
    if (v.isNull())
        throw vb::Error(vb::errInvalidNull);
    return v.toString();
}

} // namespace

void prdTraeAlFrente()
{
    // The window the operator was in, with its keyboard: a box, else the last one active (a preview
    // over the main window), else the main window, else the wait before it.
    mmain00* principal = mmain00::instancia();
    QWidget* w = QApplication::activeModalWidget();
    if (!w && principal)
        w = principal->ultimaActiva();
    if (!w)
        w = principal;
    if (!w)
        w = frmEsperando::actual();
    if (!w)
        return;
    // Out of the task bar, back to the size it had (the main window opens maximised); a window over
    // the main one brings it back too.
    if (principal && principal != w && principal->isMinimized())
        principal->setWindowState(principal->windowState() & ~Qt::WindowMinimized);
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    desktop::activa(w);
}

void prdAvisaSinLlamadas()
{
    const QString problema = fncAvisoSinLlamadas();
    if (problema.isEmpty())
        return;
    desktop::msgBox(
        QStringLiteral("Un segundo arranque del programa no podrá traer esta ventana al frente: %1.\n"
                       "Si lo abre otra vez mientras este sigue activo, busque esta ventana en "
                       "la barra de tareas.")
            .arg(problema),
        desktop::Buttons::OK, desktop::Icon::Exclamation);
}

void prdAtiendeInstancia()
{
    setAlActivarInstancia(prdTraeAlFrente);
    setVentanaInstancia(fncVentanaPrincipal);
    // Start-up finds it before the main window, which tells it once it is up; found later, it is
    // told from the program's loop.
    setAlFaltarLlamadas([] {
        if (mmain00* m = mmain00::instancia(); m && m->isVisible())
            QTimer::singleShot(0, m, prdAvisaSinLlamadas);
    });
}

quint64 fncVentanaPrincipal()
{
    if (QWidget* w = mmain00::instancia(); w && w->isVisible())
        return w->winId();
    // Before the main window, the login is the window the operator comes back to.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<frmLogin*>(t) && t->isVisible())
            return t->winId();
    return 0;
}

QString fncCarpetaActualizacion()
{
    return QDir(ini::settingsFolder()).filePath(QStringLiteral("Controles Norq6"));
}

void Main(const QStringList& argumentos)
{
    Estado& e = estado();
    try {
        const QString argumento = argumentos.join(u' ').trimmed();
        if (!fncArgumentoValido(argumento)) {
            critico(QStringLiteral("El programa se inicia sin argumento o con el número de sucursal "
                                   "(por ejemplo: quorvalindo 3)."),
                    QStringLiteral("Error en el argumento"));
            termina();
        }
        prdVerificaCarpeta();
        prdAtiendeInstancia();
        const Secretos secretos = leerSecretos();
        prdAplicaOpcionesConexion();
        const QString clave = fncClaveSucursal(argumento);
        bool reintento = false;

        Pasos inicio;
        inicio.accion([&] { e.gUsuarioBD = secretos.usuarioBD; });
        inicio.accion([&] { e.gBaseLocal = QStringLiteral("bdLocSalud.mdb"); });
        inicio.accion([&] { e.gConArgumento = !argumento.isEmpty(); });
        inicio.accion([&] { reintento = false; });
        inicio.accion([&] { e.gClaveBD = fncEncriptar(secretos.claveBDCifrada); });
        inicio.accion([&] { e.gServidores.clear(); });
        inicio.accion([&] {
            const QString dirIP = e.gConArgumento ? fncIni(true, QStringLiteral("INTERNET"),
                                                           QStringLiteral("DirIP"), {}, kArchivoIni)
                                                        .toString()
                                                  : QString();
            const QString incorporada =
                e.gConArgumento ? QString() : fncEncriptar(secretos.servidoresCifrados);
            e.gServidores =
                fncListaServidores(e.gConArgumento, dirIP, secretos.servidoresRespaldo, incorporada);
        });
        inicio.ejecutar();

        // The server search: everything from the wait window to the probe runs again for each
        // server tried; only an unreachable server moves on to the next one.
        db::RecordsetPtr rstParam;
        for (;;) {
            Pasos busca;
            busca.accion([&] {
                frmEsperando::Texto =
                    reintento ? QStringLiteral("Reintentando Conexion") : QStringLiteral("Buscando Servidor");
            });
            busca.accion([] { frmEsperando::mostrar(); });
            busca.accion([] { desktop::yieldToEvents(); });
            busca.accion([&] {
                e.gConexion = fncArmaConexion(kArchivoIni, QStringLiteral("CaminoBdSQL"), clave,
                                              QStringLiteral("bdSalud"), reintento);
            });
            agregarLeeServidorSQL(busca, argumento);
            busca.accion([&] { e.gConexionOS = e.gConexion; });
            busca.accion([&] { e.gConexionBase = e.gConexion; });
            busca.accion([&] {
                QString problema;
                const Instancia instancia = fncTomaInstancia(true, &problema);
                if (instancia == Instancia::SinCandado) {
                    frmEsperando::cerrar();
                    critico(problema, QStringLiteral("Error en la configuración"));
                    termina();
                }
                if (instancia == Instancia::OtraActiva) {
                    // The wait window stays on top: it would cover the refusal's button.
                    frmEsperando::cerrar();
                    // Above the running program's windows, its wait box included, which would
                    // cover it again when its wait ends; and, for as long as it is up, above the
                    // running program's main window, which comes back to the front once a later
                    // box of that program is answered.
                    const desktop::BoxesAboveOthers encima(fncVentanaOtraInstancia());
                    desktop::msgBox(QStringLiteral("La aplicación ya está activa. Pulse OK para continuar"),
                                    desktop::Buttons::OK, desktop::Icon::None, QStringLiteral("Error"));
                    fncActivaOtraInstancia();
                    termina();
                }
            });
            agregarLeeIni(busca, argumento);
            busca.accion([&] { e.OperadorSesion.gNomOpe = desktop::loginName().left(kLargoUsuario); });
            busca.accion([&] { e.gDirTemp = QDir::tempPath() + u'/'; });
            busca.accion([&] { e.gNamePuesto = QSysInfo::machineHostName(); });
            busca.accion([&] {
                e.gErrTexto.clear();
                e.gErrNro = 0;
            });
            busca.accion([&] {
                rstParam = fncAbreRst(QStringLiteral("Select *  from NORQ.Tparam where Numero = 1;"));
            });
            busca.ejecutar();

            // A wait for the locked database given up here: the next server is tried, as for one that
            // cannot be reached.
            if (e.gErrNro == vb::errProviderUnreachable || e.gErrNro == vb::errGivenUp) {
                frmEsperando::cerrar();
                reintento = true;
                continue;
            }
            if (e.gErrNro != 0) {
                frmEsperando::cerrar();
                critico(QStringLiteral("CONTROLE SI NO TIENE QUE BAJAR UNA NUEVA VERSION"), kTituloConexion);
                termina();
            }
            break;
        }

        db::RecordsetPtr rstEntidad;
        Pasos aceptado;
        aceptado.accion([&] {
            const QDateTime fecha = fncFechaServidor();
            e.gFechaServidor = fecha.isValid() ? fecha : QDateTime(QDate::currentDate(), QTime(0, 0));
        });
        aceptado.accion([&] {
            e.gParamSucursal = vb::CInt(fncCampoRst(rstParam, QStringLiteral("Cod_Sucursal"), false));
        });
        aceptado.accion(
            [&] { e.gParamTipoCupon = vb::CInt(fncCampoRst(rstParam, QStringLiteral("TipoCupon"), false)); });
        aceptado.accion([&] {
            e.gParamControlaPlan = vb::CInt(fncCampoRst(rstParam, QStringLiteral("ControlaPlan"), false));
        });
        aceptado.accion([&] {
            e.gErrTexto.clear();
            e.gErrNro = 0;
        });
        aceptado.accion([&] {
            rstEntidad = fncAbreRst(
                QStringLiteral("select * from norq.Tentidad where norq.tentidad.Cod_Entidad = 1;"));
        });
        aceptado.accion([&] {
            if (e.gErrNro != 0) {
                critico(e.gErrTexto, kTituloConexion);
                termina();
            }
        });
        aceptado.accion([&] { e.gNombreRSocial = textoCampo(rstEntidad, QStringLiteral("Nombre_RSocial")); });
        aceptado.accion([&] {
            const double n = vb::Val(textoCampo(rstEntidad, QStringLiteral("MuestraDiagAmb")));
            if (n < -0.5 || n >= 255.5)
                throw vb::Error(vb::errOverflow);
            e.gMuestraDiagAmb = static_cast<int>(vb::roundHalfEven(n));
        });
        aceptado.accion([&] {
            e.gVersionMinima = fncNulo(fncCampoRst(rstEntidad, QStringLiteral("VersionOnLine"), false), false)
                                   .toString()
                                   .trimmed();
        });
        aceptado.accion([&] { e.gVersion = fncTextoVersion(); });
        aceptado.accion([&] {
            if (fncVersionAnterior(e.gVersion, e.gVersionMinima) &&
                !QFileInfo::exists(fncCarpetaActualizacion())) {
                critico(QStringLiteral("**ATENCION** DEBE BAJAR UNA NUEVA VERSION") + u'\r' +
                            secretos.direccionFabricante + u' ' + u'\r' + QStringLiteral("Brenolia"),
                        kTituloConexion);
                termina();
            }
        });
        aceptado.accion([&] { e.gIngresoOK = true; });
        aceptado.accion([&] { e.gConArgumento = false; });
        aceptado.accion([] { frmEsperando::Texto = QStringLiteral("Procesando espere..."); });
        aceptado.accion([] { frmEsperando::cerrar(); });
        aceptado.ejecutar();

        {
            // Only the login's own acceptance lets the operator in: a window that closed any other
            // way (the session ending, say) is a login given up.
            frmLogin login;
            if (login.exec() != QDialog::Accepted)
                e.gIngresoOK = false;
        }
        if (!e.gIngresoOK) {
            critico(QStringLiteral("LO SIENTO, NO HAY ACCESO AL SISTEMA"));
            termina();
        }

        Pasos sesion;
        std::unique_ptr<desktop::WaitCursor> espera;
        sesion.accion([&] { espera = std::make_unique<desktop::WaitCursor>(); });
        sesion.accion([] { prdCargaObrasSociales(); });
        mmain00* principal = nullptr;
        sesion.accion([&] {
            principal = new mmain00;
            principal->setAttribute(Qt::WA_DeleteOnClose);
        });
        sesion.accion([&] { espera.reset(); });
        sesion.accion([&] {
            // A main window that could not be built leaves nothing to run: the program ends.
            if (!principal)
                termina();
            principal->showMaximized();
        });
        sesion.ejecutar();
    } catch (const desktop::Terminated&) {
        frmEsperando::cerrar();
        throw;
    }
}

} // namespace q
