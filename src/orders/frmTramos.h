#pragma once
// frmTramos "Iapos: Consulta Bonos y Normas": for a practice of insurer 20, how many co-payment
// vouchers it needs and the norm that applies. It only reads.
#include "binding/Campos.h"
#include "startup/ObraSocial.h"

#include <QWidget>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace q {

class frmTramos : public QWidget {
    Q_OBJECT
public:
    explicit frmTramos(QWidget* parent = nullptr);
    ~frmTramos() override;

    QComboBox* CboOS;
    std::map<int, QLineEdit*> txtCampos; // 4: practice code or part of its description
    QPushButton* cmdBusPractica;
    std::map<int, QLabel*> lblDatos;     // 4: the practice found
    QLineEdit* txtBono;
    QTextEdit* txtNorma;

public slots:
    void Form_Load();
    void CboOS_Click();
    void cmdBusPractica_Click();
    void txtCampos_Change(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ObraSocialActual obraSocial_;
    LectorCampos campos_;
    bool cargada_ = false;
    bool buscando_ = false; // a search is under way (its wait window takes the focus)
    bool desdeSalida_ = false; // the search runs as the practice box is left
};

} // namespace q
