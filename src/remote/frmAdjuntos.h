#pragma once
// The order detail window: one stored order's header, lines, auditor's observation and the
// documents published for it, each opened with the desktop. With AdjuntaNuevoSN the operator may
// also attach files and write an observation; "Graba" uploads the files and puts the order back
// into pending audit (state 9).
#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;

namespace q {

class ListView;
class MarcoAdjuntos;

class frmAdjuntos : public QDialog {
    Q_OBJECT
public:
    explicit frmAdjuntos(QWidget* parent = nullptr);

    // Set by the caller before each showing.
    void setNroOrden(int nro) { nroOrden_ = nro; }
    int NroOrden() const { return nroOrden_; }
    void setAdjuntaNuevoSN(bool si) { adjuntaNuevo_ = si; }
    bool AdjuntaNuevoSN() const { return adjuntaNuevo_; }

    // Each label's Tag is the header of the order-detail column it shows.
    std::vector<QLabel*> lblDatos;
    ListView* ltwDetalle;
    QListWidget* lstImg;
    QToolButton* cmdImg;
    MarcoAdjuntos* fraAdjuntos;
    std::vector<QLineEdit*> txtCampos; // [1]: the operator's observation
    QToolButton* cmdgraba;
    // Leaves without saving, as the close box does: the window's way out on the screen, whatever
    // frame the window manager draws.
    QToolButton* cmdSalir;
    QTimer* Timer1;

    // The address prefix of the published documents and their names, as the last load read them.
    QString direccionDocumentos() const { return caminoURL_; }

public slots:
    void cmdImg_Click();
    void cmdgraba_Click();
    void Timer1_Timer();

public:
    // Closed in any way, the files picked here and not sent are dropped.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void fallaGraba(int numero, const QString& descripcion);

    QWidget* inferior_; // what AdjuntaNuevoSN shows
    int nroOrden_ = 0;
    bool adjuntaNuevo_ = false;
    QString caminoURL_;
    QString imgWeb_;
};

} // namespace q
