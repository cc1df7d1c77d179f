#pragma once
// A fresh demo database set up as the ambulatory window leaves it after choosing an insurer (its
// catalog as gConexion/gConexionOS, the demo operator's institution, the pinned server date), the
// web services pointed at a fake peer, scripted message boxes and a record browser stand-in that
// picks the row the test asks for (or none).
#include "support/Buscador.h"
#include "ambulatory/Beneficiario.h"
#include "ambulatory/Elegibilidad.h"
#include "ambulatory/ElegibilidadInternacion.h"

#include "platform/desktop/ScriptedDesktop.h"
#include "search/Protocolo.h"
#include "search/Seleccion.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <optional>

namespace testambulatorio {

class ConBeneficiario : public testsupport::ConBaseDemo {
protected:
    ConBeneficiario()
    {
        testsupport::apuntaServiciosA(peer, 5);
        anterior_ = q::instalaBuscador([this](const q::PedidoBuscador& p) {
            ++browsers;
            testsupport::eligeFila(p, elegir);
        });
        eligeObraSocial(40);
    }
    ~ConBeneficiario() override { q::instalaBuscador(anterior_); }

    // The insurer as the window's insurer choice leaves it.
    void eligeObraSocial(int codigo)
    {
        os = {codigo, QString::number(codigo), QStringLiteral("OBRA SOCIAL %1").arg(codigo), codigo,
              QStringLiteral("15/05/2024")};
        auto& e = q::estado();
        e.gConexionOS = base.conexion(QStringLiteral("bdOS%1").arg(codigo));
        e.gConexion = e.gConexionOS;
        e.gFechaServidor = testsupport::BaseDemo::fechaServidor();
        e.OperadorSesion.gIdInstitucion = 10;
        e.OperadorSesion.gOperadoresID = 101;
        e.gCuitPrestador = QStringLiteral("30712345679");
        e.gClaveApi = QStringLiteral("Tk4demo9Qz");
    }
    QString catalogo() const { return QStringLiteral("bdOS%1").arg(os.codigo); }
    void ejecutar(const QString& sql) { base.ejecutar(catalogo(), sql); }

    q::ResultadoBenef busca(const QString& texto, q::VentanaBenef v = q::VentanaBenef::Ambulatorio)
    {
        return q::fncBuscaBeneficiario(os, texto, v);
    }

    // The search and, for a beneficiary found in the database, the checks on what it filled in.
    q::ResultadoElegibilidad controla(const QString& texto, int controlaDeuda = 0, int ctlMedFlia = 0)
    {
        const q::ResultadoBenef r = busca(texto);
        EXPECT_EQ(r.desenlace, q::Desenlace::Encontrado) << texto.toStdString();
        q::ContextoElegibilidad ctx;
        ctx.codigoObraSocial = os.codigo;
        ctx.nroInterno = os.nroInterno;
        ctx.controlaDeuda = QString::number(controlaDeuda);
        ctx.ctlMedFlia = ctlMedFlia;
        ctx.fechaServidorTxt = os.fechaServidorTxt;
        ctx.Nro_Documento = r.datos.Nro_Documento;
        ctx.Tipo_Documento = r.datos.Tipo_Documento;
        ctx.Cod_Plan = r.datos.Cod_Plan;
        ctx.enfoca = [this] { ++enfoques; };
        ctx.muestraMensaje = [this](const QString& t) { mensajesLargos << t; };
        return q::fncControlaElegibilidad(r.fila, ctx);
    }

    // The same through the internment window's search and checks.
    q::ResultadoElegibilidadInternacion controlaInternacion(const QString& texto, int controlaDeuda = 0,
                                                            bool modifica = false)
    {
        const q::ResultadoBenef r = busca(texto, q::VentanaBenef::Internacion);
        EXPECT_EQ(r.desenlace, q::Desenlace::Encontrado) << texto.toStdString();
        q::ContextoElegibilidadInternacion ctx;
        ctx.codigoObraSocial = os.codigo;
        ctx.nroInterno = os.nroInterno;
        ctx.controlaDeuda = QString::number(controlaDeuda);
        ctx.fechaServidorTxt = os.fechaServidorTxt;
        ctx.Nro_Documento = r.datos.Nro_Documento;
        ctx.Tipo_Documento = r.datos.Tipo_Documento;
        ctx.Cod_Plan = r.datos.Cod_Plan;
        ctx.DesPlan = r.datos.DesPlan;
        ctx.ModificaSn = modifica;
        ctx.muestraMensaje = [this](const QString& t) { mensajesLargos << t; };
        return q::fncControlaElegibilidadInternacion(r.fila, ctx);
    }

    q::ObraSocialBenef os;
    std::optional<int> elegir; // the row the browser picks; none: closed without a pick
    int browsers = 0;
    int enfoques = 0;
    QStringList mensajesLargos;
    testsupport::TempHome home;
    testsupport::PeerFalso peer;
    desktop::ScriptedDesktop desk;

private:
    q::Buscador anterior_;
};

} // namespace testambulatorio
