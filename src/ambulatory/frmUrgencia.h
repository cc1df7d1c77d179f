#pragma once
// frmUrgencia: asked when a practice line needs audit — programmed or urgency, the motive, an
// observation, and the attachments for the request. It can always be closed: closing it untouched
// answers a programmed practice without motive or observation.
#include "ambulatory/CargaPractica.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace q {

class MarcoAdjuntos;

class frmUrgencia : public QDialog {
    Q_OBJECT
public:
    // `largoObservacion`: the characters the observation box takes (what its column leaves it).
    explicit frmUrgencia(QWidget* parent = nullptr, int largoObservacion = kLargoObserva);

    // The answers (programmed or urgency, motive, observation), taken when the dialog closes.
    const RespuestaUrgencia& respuesta() const { return respuesta_; }

    std::vector<QRadioButton*> OptUrg; // 1 "Programada", 2 "Urgencia"
    QComboBox* CboMje;
    std::vector<QLineEdit*> txtCampos; // 1: observation
    QPushButton* cmdSale;
    MarcoAdjuntos* marcoAdjuntos;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private slots:
    void cmdSale_Click();

private:
    void Form_Load();
    RespuestaUrgencia respuesta_;
};

} // namespace q
