#pragma once
// The ambulatory window ready for a request to be submitted: the demo database, a fake maker's host,
// the workstation and version the stamp records; the header entered as the operator does, lines
// through the practice entry or with a given state, and what the submission left (order counter,
// version stamps, the order's preview).
#include "Ventana.h"

#include "binding/Lista.h"
#include "platform/report/VistaPrevia.h"
#include "support/PeerFalso.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace testambulatorio {

using testsupport::VentanaAmbulatoria;

struct Practica {
    const char* codigo;
    const char* descripcion;
    int estado;
};

class ConAutoriza : public ::testing::Test {
protected:
    ConAutoriza()
    {
        testsupport::apuntaServiciosA(peer, 5);
        q::estado().gDirTemp = v.home.path() + u'/';
        q::estado().gNamePuesto = QStringLiteral("PUESTO-7");
        q::estado().gVersion = QStringLiteral("3.2.1");
        w = v.abre();
    }

    // The insurer, a beneficiary and a physician of the demo database, as the operator enters them
    // (insurer 23's beneficiary as its service would have accepted it).
    void cabecera(int obraSocial, const QString& beneficiario)
    {
        VentanaAmbulatoria::elige(w, obraSocial);
        w->txtCampos[3]->setText(beneficiario);
        if (obraSocial != 23) {
            w->cmdBusBenef_Click();
        } else {
            w->lblDatos[3]->setText(QStringLiteral("PEREZ ANA"));
            w->aceptaBeneficiario();
        }
        w->txtCampos[0]->setText(QStringLiteral("6012345"));
        w->lblDatos[0]->setText(QStringLiteral("GARCIA ALBERTO"));
        w->txtCampos[1]->setText(QStringLiteral("1001"));
        v.desk.clear();
    }

    // A line through the practice entry: looked up, decided and priced by the rules.
    void entraLinea(const char* codigo, const char* cantidad)
    {
        w->txtCampos[4]->setText(QString::fromLatin1(codigo));
        w->cmdBusPractica_Click();
        w->txtCampos[5]->setText(QString::fromLatin1(cantidad));
        w->cmdControl[0]->click();
    }

    // A line with the state given, without the rules: the entry's boxes copied into a new grid row,
    // as the entry does once it has decided.
    void linea(const Practica& p, const QString& coseguro = QStringLiteral("0"))
    {
        w->txtCampos[4]->setText(QString::fromLatin1(p.codigo));
        w->lblDatos[4]->setText(QString::fromLatin1(p.descripcion));
        w->txtCampos[5]->setText(QStringLiteral("1"));
        w->txtCampos[14]->setText(QString::number(p.estado));
        w->txtCampos[39]->setText(QStringLiteral("OB") + QString::fromLatin1(p.codigo).remove(u'.'));
        w->txtCampos[41]->setText(coseguro);
        w->instalaObraSocial();
        q::prdGrabaLTW(0);
        w->txtCoseguro->setText(coseguro);
    }

    int lineas() const { return w->ltwAutorizacion->topLevelItemCount(); }
    QString catalogo(int os) const { return QStringLiteral("bdOS%1").arg(os); }
    int entero(int os, const QString& sql) { return v.base.valor(catalogo(os), sql).toInt(); }
    int contador(int os)
    {
        return entero(os, QStringLiteral("SELECT Nro_Orden FROM tsucursal WHERE cod_sucursal = %1")
                              .arg(q::estado().OperadorSesion.gSucursal));
    }
    int versiones(int os) { return entero(os, QStringLiteral("SELECT count(*) FROM AutVersion")); }

    q::report::VistaPrevia* vista() const
    {
        for (QWidget* t : QApplication::allWidgets())
            if (auto* p = qobject_cast<q::report::VistaPrevia*>(t))
                return p;
        return nullptr;
    }

    VentanaAmbulatoria v;
    testsupport::PeerFalso peer;
    q::frmAutPrac* w = nullptr;
};

} // namespace testambulatorio
