#pragma once
// frmAutAnulada "Listado de Autorizaciones Anuladas": the operator's rejected and annulled orders of
// one insurer in a period, and their report. The list has no sort, no ticks and no search.
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"

#include <QPointer>

namespace q {

class frmAutAnulada : public frmLista {
    Q_OBJECT
public:
    explicit frmAutAnulada(QWidget* parent = nullptr);

    // The preview of the last report (null when none is open).
    report::VistaPrevia* ultimaVista() const { return vista_; }

public slots:
    void cmdControl_Click(int index) override;

protected:
    std::vector<QVariant> argumentosCabecera() const override;
    std::vector<QVariant> argumentosFilas() const override;
    void alAbrir() override;
    void alElegirObraSocial(bool encontrada) override;

private:
    // Reads the list without a message; "Imprimir" is enabled after every read.
    Carga cargaFilas();
    void busca();
    void imprime();

    QPointer<report::VistaPrevia> vista_;
};

} // namespace q
