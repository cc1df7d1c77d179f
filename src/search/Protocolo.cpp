#include "search/Protocolo.h"

#include "startup/Datos.h"
#include "startup/Estado.h"

#include "platform/desktop/Desktop.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace q {

// Shows the record browser modally (frmBuscaRegistros.cpp).
void abreBuscaRegistros(const PedidoBuscador& pedido);

namespace {

Buscador& buscadorInstalado()
{
    static Buscador b;
    return b;
}

// One row as the lists take it: Null and empty both one blank.
void filaAlResultado(const db::Recordset& rst)
{
    QStringList campos;
    QStringList valores;
    campos.reserve(rst.fieldCount());
    valores.reserve(rst.fieldCount());
    for (int i = 0; i < rst.fieldCount(); ++i) {
        campos << rst.field(i).name;
        valores << vb::CStr(fncNulo(rst.value(i), false));
    }
    estado().fijaResultado(campos, valores);
}

} // namespace

Buscador instalaBuscador(Buscador buscador)
{
    Buscador anterior = std::move(buscadorInstalado());
    buscadorInstalado() = std::move(buscador);
    return anterior;
}

void prdIniciaBusqueda()
{
    Estado& e = estado();
    e.gEncontroSN = true;
    e.gCpoID1.clear();
    desktop::yieldToEvents();
    muestraEspera();
}

void prdEntregaResultado(const db::RecordsetPtr& rst, const QString& caption)
{
    cierraEspera();
    Estado& e = estado();
    if (!rst || rst->bof() || rst->eof()) {
        e.gBusquedaSTR.clear();
        e.gEncontroSN = false;
        return;
    }
    e.gCamposSel.clear();
    e.gValoresSel.clear();
    e.gCamposSelLista.clear();
    e.gValoresSelLista.clear();
    e.gCampos.clear();
    e.gValores.clear();
    e.gCamposLista.clear();
    e.gValoresLista.clear();
    if (vb::Trim(e.gSeparador).isEmpty())
        e.gSeparador = QStringLiteral("~");
    e.gSeparadorSel = e.gSeparador;

    if (rst->recordCount() == 1) {
        filaAlResultado(*rst);
        e.gEncontroSN = true;
        return;
    }
    const PedidoBuscador pedido{rst, e.gBusquedaSTR, e.gConecStrBus, caption};
    if (const Buscador& b = buscadorInstalado())
        b(pedido);
    else
        abreBuscaRegistros(pedido);

    e.gCampos = e.gCamposSel;
    e.gValores = e.gValoresSel;
    // The pick's lists go with its texts when they are still the same row.
    const QString sep = vb::Trim(e.gSeparadorSel);
    if (e.gCamposSelLista.join(sep) == e.gCamposSel && e.gValoresSelLista.join(sep) == e.gValoresSel) {
        e.gCamposLista = e.gCamposSelLista;
        e.gValoresLista = e.gValoresSelLista;
    }
    if (vb::Trim(e.gCampos).isEmpty()) {
        e.gEncontroSN = false;
        return;
    }
    e.gEncontroSN = true;
    traeAlFrente();
}

void prdFalloBusqueda(int numero, const QString& descripcion)
{
    cierraEspera();
    Estado& e = estado();
    e.gEncontroSN = false;
    e.gErrTexto2 = descripcion;
    e.gErrNro2 = numero;
}

} // namespace q
