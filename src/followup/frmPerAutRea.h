#pragma once
// frmPerAutRea: the orders the operator authorised for one insurer in a period. "&Emitir" prints
// the period's order lines grouped by insurer and by authorisation date; "&Lista Ordenes" opens the
// maker's listing of IAPOS internments; a click on a row shows the order's attachments.
#include "followup/frmLista.h"
#include "platform/report/VistaPrevia.h"
#include "platform/report/Datos.h"

#include <QDate>
#include <QPointer>

class QLabel;

namespace q {

// The rows of the period report: every insurer of TObraSoc (Convenio, DesConvenio), each holding one
// group per authorisation date and time (Convenio, Fecha_Autoriza) of the operator's order lines of
// the class and insurer in state 0 or 7 between the two whole days, each holding its lines by order
// number. False when a query failed (ErrorAcceso holds why).
bool leePeriodoRealizadas(int clase, int obraSocial, int operador, const QDate& desde, const QDate& hasta,
                          std::vector<report::Grupo>& grupos);

class frmPerAutRea : public frmLista {
    Q_OBJECT
public:
    explicit frmPerAutRea(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QPushButton* cmdListaOrd;
    QPushButton* cmdAutoriza;
    QPushButton* cmdSalir;

    // The preview of the last period report (null when none is open).
    report::VistaPrevia* ultimaVista() const { return vista_; }

public slots:
    void cmdControl_Click(int index) override;
    void cmdAutoriza_Click();
    void cmdListaOrd_Click();
    void ItemClick(QTreeWidgetItem* item);

protected:
    std::vector<QVariant> argumentosCabecera() const override;
    std::vector<QVariant> argumentosFilas() const override;
    void alAbrir() override;
    void alElegirObraSocial(bool encontrada) override;
    void despuesDeCargar(Carga carga) override;

private:
    QPointer<report::VistaPrevia> vista_;
};

} // namespace q
