#pragma once
// A fresh demo database with the look-ups pointed at one insurer catalog, and a record browser
// stand-in that records what it was handed and picks the row the test asks for (or none).
#include "support/Buscador.h"
#include "platform/desktop/ScriptedDesktop.h"
#include "search/Protocolo.h"
#include "search/Seleccion.h"
#include "startup/Estado.h"
#include "support/BaseDemo.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace testbusqueda {

struct Pedido {
    int filas = 0;
    QString caption;
    QString busqueda;
    db::RecordsetPtr rst;
};

class ConBusqueda : public testsupport::ConBaseDemo {
protected:
    explicit ConBusqueda(const QString& catalogo = QStringLiteral("bdOS40")) : catalogo_(catalogo)
    {
        q::estado().gConexion = base.conexion(catalogo);
        q::estado().gConexionOS = q::estado().gConexion;
        anterior_ = q::instalaBuscador([this](const q::PedidoBuscador& p) {
            pedidos.push_back({p.rst->recordCount(), p.NameTable, p.BusquedaSTR, p.rst});
            testsupport::eligeFila(p, elegir);
        });
    }
    ~ConBusqueda() override { q::instalaBuscador(anterior_); }

    // The previous result, as a look-up that found something leaves it.
    static void resultadoPrevio()
    {
        q::estado().fijaResultado({QStringLiteral("Antes")}, {QStringLiteral("valor")});
        q::estado().gEncontroSN = true;
    }
    static QString valor(const QString& campo);
    QVariant cuenta(const QString& tabla) { return base.valor(catalogo_, QStringLiteral("SELECT COUNT(*) FROM ") + tabla); }

    std::optional<int> elegir; // the row the browser picks; none: closed without a pick
    std::vector<Pedido> pedidos;
    desktop::ScriptedDesktop desk;

private:
    QString catalogo_;
    q::Buscador anterior_;
};

} // namespace testbusqueda
