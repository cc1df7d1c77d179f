#pragma once
// frmAutPendSinRes "Listado de Autorizaciones Pendientes Sin Resolver": the operator's orders of one
// insurer waiting for audit; prints the list, annuls ticked orders (insurer 23: cancels the request
// at the maker's service), asks insurer 23's auditors' answer and completes attachments.
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"

#include <QPointer>

namespace q {

class frmAutPendSinRes : public frmLista {
    Q_OBJECT
public:
    explicit frmAutPendSinRes(QWidget* parent = nullptr);

    // The preview of the last list report (null when none is open).
    report::VistaPrevia* ultimaVista() const { return vista_; }

public slots:
    void cmdControl_Click(int index) override;

protected:
    std::vector<QVariant> argumentosCabecera() const override;
    std::vector<QVariant> argumentosFilas() const override;
    void alElegirObraSocial(bool encontrada) override;

private:
    void imprimeLista();
    // "Anular" and "Control de Respuesta": asked, then each ticked order once, then the list again.
    void recorreMarcadas(const QString& pregunta, int modoWeb);
    void detalle();

    QPointer<report::VistaPrevia> vista_;
};

} // namespace q
