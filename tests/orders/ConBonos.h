#pragma once
// Insurer 20's catalog of a fresh demo copy as the active database, its voucher rows set aside, a
// settings folder whose maker's host is a fake peer, and scripted message boxes.
#include "platform/desktop/ScriptedDesktop.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <string>

namespace testbonos {

inline const QString kOS20 = QStringLiteral("bdOS20");
inline const std::string kTramos = "/modulos/ws/tramos_iaposnn.php";

class ConBonos : public testsupport::ConBaseDemo {
protected:
    ConBonos()
    {
        q::Estado& e = q::estado();
        e.gConexionOS = base.conexion(kOS20);
        e.gConexion = e.gConexionOS;
        e.gClaveApi = QStringLiteral("Tk4demo9Qz");
        ejecutar(QStringLiteral("DELETE FROM RBonos"));
        testsupport::apuntaServiciosA(peer);
    }

    QVariant valor(const QString& sql) { return base.valor(kOS20, sql); }
    int entero(const QString& sql) { return valor(sql).toInt(); }
    void ejecutar(const QString& sql) { base.ejecutar(kOS20, sql); }
    // The order's stored vouchers as "type/voucher/quantity/operator" in the order they were stored.
    QStringList bonos(int orden)
    {
        ejecutar(QStringLiteral("DROP TABLE IF EXISTS VistaBonos; CREATE TABLE VistaBonos AS SELECT "
                                "group_concat(idTipoCoseguro || '/' || NroBono || '/' || cantidadAConsumir "
                                "|| '/' || ifnull(Cod_Operador, ''), '|') AS t FROM (SELECT * FROM RBonos "
                                "WHERE Nro_Orden = %1 ORDER BY RBonos_ID)")
                     .arg(orden));
        const QString t = valor(QStringLiteral("SELECT t FROM VistaBonos")).toString();
        return t.isEmpty() ? QStringList{} : t.split(u'|');
    }
    void bonoGuardado(int orden, const char* tipo, const char* bono, int cantidad)
    {
        ejecutar(QStringLiteral("INSERT INTO RBonos (Nro_Orden, NroBono, cantidadAConsumir, idTipoCoseguro, "
                                "Cod_Operador) VALUES (%1, '%2', %3, '%4', 1)")
                     .arg(orden)
                     .arg(QString::fromLatin1(bono))
                     .arg(cantidad)
                     .arg(QString::fromLatin1(tipo)));
    }
    // An order of insurer 20 with lines of these practices and quantities.
    void orden(int nro, std::initializer_list<std::pair<const char*, int>> lineas, int clase = 0)
    {
        for (const auto& [practica, cantidad] : lineas)
            ejecutar(QStringLiteral("INSERT INTO Consumo (Nro_Orden, Cod_Sucursal, estado, NroHoja, Clase, "
                                    "Cod_Practica, Cantidad, Cod_ObraSocial) VALUES (%1, 1, 0, 1, %2, '%3', %4, 20)")
                         .arg(nro)
                         .arg(clase)
                         .arg(QString::fromLatin1(practica))
                         .arg(cantidad));
    }

    testsupport::TempHome home;
    testsupport::PeerFalso peer;
    desktop::ScriptedDesktop desk;
};

} // namespace testbonos
