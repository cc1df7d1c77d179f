#pragma once
// A fresh demo database and a rule context on the plain insurer's catalog (40), for the rules' demo
// patient (1, 20999888, plan 1, with a usage history), at the pinned server date 15/05/2024 10:30.
// Parametrised tests run under a "." and a "," locale.
#include "support/BaseDemo.h"
#include "platform/db/Connection.h"
#include "rules/Contexto.h"

#include <QLocale>

namespace testreglas {

inline constexpr int kObraSocial = 40;

class ConReglas : public testsupport::ConBaseDemo {
protected:
    ConReglas()
    {
        ctx.cnn = db::Connection::open(base.conexion(QStringLiteral("bdOS40")));
        ctx.gFechaServidor = testsupport::BaseDemo::fechaServidor();
        ctx.gIdInstitucion = 10;
        ctx.gAgencia = 1;
        ctx.obraSocialCombo = kObraSocial;
        beneficiario(1, 20999888, 1);
    }
    ~ConReglas() override { QLocale::setDefault(QLocale::c()); }

    void beneficiario(int tipo, int documento, int plan)
    {
        ctx.linea.Tipo_Documento = QString::number(tipo);
        ctx.linea.Nro_Documento = QString::number(documento);
        ctx.linea.Cod_Plan = QString::number(plan);
        ctx.linea.Cod_ObraSocial = QString::number(kObraSocial);
        ctx.linea.MBeneficiarios_ID = QStringLiteral("77");
        ctx.linea.edad = QStringLiteral("40");
    }

    // Runs statements on the insurer catalog (to break a table, or add a fixture's rows).
    void sql(const QString& script) { base.ejecutar(QStringLiteral("bdOS40"), script); }

    reglas::ContextoPractica ctx;
};

// Sets the default locale for the test's duration: "." or "," as the decimal separator.
inline void usarLocale(char separador)
{
    QLocale::setDefault(separador == ',' ? QLocale(QLocale::Spanish, QLocale::Argentina) : QLocale::c());
}

} // namespace testreglas
