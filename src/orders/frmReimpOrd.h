#pragma once
// frmReimpOrd "Reimpresión de Ordenes": finds one stored order of an insurer, by number or part of
// the beneficiary's name, and prints it again as a re-print.
#include "startup/ObraSocial.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace q {

namespace report {
class VistaPrevia;
}

class frmReimpOrd : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NoConvSN MEMBER NoConvSN)
    Q_PROPERTY(int ObraSoc MEMBER ObraSoc)
public:
    explicit frmReimpOrd(QWidget* parent = nullptr);
    ~frmReimpOrd() override;

    // The search pattern the window sends for a typed text (empty: no search).
    static QString patronBusqueda(const QString& texto);

    QString NoConvSN;
    int ObraSoc = 0;

    std::vector<QLabel*> Label;
    QComboBox* CboOS;
    QLabel* lblfoto;
    QLabel* PicObSoc;
    QLineEdit* txtOrden;
    QPushButton* cmdBusBenef;
    QLabel* lblOrden;
    QPushButton* cmdAutoriza;
    std::vector<QPushButton*> cmdSalir;

    qint16 clase() const { return clase_; }
    quint8 estadoOrden() const { return estado_; }
    qint16 nroImagen() const { return nroImagen_; }
    // The preview the last print opened (null when none is open).
    report::VistaPrevia* ultimaVista() const;

public slots:
    void Form_Load();
    void CboOS_Click();
    void txtOrden_Change();
    void cmdBusBenef_Click();
    void cmdAutoriza_Click();
    void cmdSalir_Click(int index);
    void Form_Unload();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void configuraObraSocial();
    // True when an insurer is chosen; else the operator is asked for one.
    bool exigeObraSocial();

    ObraSocialActual obraSocial_;
    qint16 clase_ = 0;
    quint8 estado_ = 0;
    qint16 nroImagen_ = 0;
    bool cargada_ = false;
    QPointer<report::VistaPrevia> vista_;
};

} // namespace q
