#pragma once
// frmAutPendRes "Listado de Autorizaciones Pendientes Resueltas": the operator's orders of one insurer
// resolved by audit in a period, and below them the orders audit asked new reports for. Prints and
// bills the ticked resolved orders (each once, after the IAPOS voucher validation where it applies),
// reopens the ticked rejected ones in their authorisation window, and opens attachments.
#include "followup/Facturacion.h"
#include "followup/Seguimiento.h"
#include "followup/frmLista.h"

namespace q {

namespace report {
class VistaPrevia;
}

class frmAutPendRes : public frmLista {
    Q_OBJECT
public:
    explicit frmAutPendRes(QWidget* parent = nullptr);

    ListView* ltwAutPenInf;
    QWidget* FraAuditadas; // "Auditadas Resueltas", around the resolved list
    QWidget* fraInformes;  // "Auditadas Solicitud de Nuevos Informes"

    // What the last printing run did.
    const seguimiento::ResultadoFacturacion& ultimaFacturacion() const { return facturacion_; }

public slots:
    void cmdControl_Click(int index) override;

protected:
    std::vector<QVariant> argumentosCabecera() const override;
    std::vector<QVariant> argumentosFilas() const override;
    void alAbrir() override;
    void alElegirObraSocial(bool encontrada) override;
    void despuesDeCargar(Carga carga) override;
    void alMarcar(QTreeWidgetItem* item) override;

private:
    void coloca();
    void dimensionaResueltas(bool conInformes);
    void imprime();
    // An order whose preview closes neither printed nor saved gets its billing mark back.
    void devuelveAlCerrarSinImprimir(report::VistaPrevia* vista, const seguimiento::OrdenResuelta& o,
                                     const QString& conexion,
                                     const std::vector<seguimiento::LineaFacturada>& antes);
    void reabre();
    void detalle();
    void leeParametrosBonos();

    seguimiento::ResultadoFacturacion facturacion_;
};

} // namespace q
