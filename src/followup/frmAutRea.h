#pragma once
// frmAutRea "Informe de Autorizaciones Realizadas": the operator's orders of one insurer and one
// day; re-prints the ticked orders, shows their attachments and, for IAPOS (20), annuls them.
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"

#include <QPointer>
#include <vector>

namespace q {

class frmAutRea : public frmLista {
    Q_OBJECT
    // Accepted and not kept: nothing in the window depends on it.
    Q_PROPERTY(bool AnulaSN READ anulaSN WRITE setAnulaSN)
public:
    explicit frmAutRea(QWidget* parent = nullptr);

    bool anulaSN() const { return false; }
    void setAnulaSN(bool) {}

    // The previews the last re-print opened (the maker's PDFs open on the desktop instead).
    const std::vector<QPointer<report::VistaPrevia>>& vistasAbiertas() const { return vistas_; }

public slots:
    void cmdControl_Click(int index) override;

protected:
    std::vector<QVariant> argumentosCabecera() const override;
    std::vector<QVariant> argumentosFilas() const override;
    void alElegirObraSocial(bool encontrada) override;
    void despuesDeCargar(Carga carga) override;
    void alMarcar(QTreeWidgetItem* item) override;

private:
    void reimprime();
    void anula();
    void detalle();
    std::vector<QPointer<report::VistaPrevia>> vistas_;
};

} // namespace q
