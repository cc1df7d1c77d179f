#pragma once
// The monthly maximum of a practice: agreed, used and left, coloured green, yellow or red by
// its state, with the matching traffic light on the exit button.
#include <QDialog>

class QLabel;
class QToolBar;
class QToolButton;

namespace q {

class frmCtrlMax : public QDialog {
    Q_OBJECT
public:
    explicit frmCtrlMax(QWidget* parent = nullptr);

    void setCantMax(qint16 v) { cantMax_ = v; }
    void setCantMes(qint16 v) { cantMes_ = v; }
    void setResta(qint16 v) { resta_ = v; }
    void setTitulo(const QString& v) { titulo_ = v; }
    void setMensaje(const QString& v) { mensaje_ = v; }
    void setColor(quint8 v) { color_ = v; }

    // The toolbar picture shown (1 green, 2 yellow, 3 red).
    int imagenSemaforo() const { return imagen_; }

    QLabel* lblTitulo;
    QLabel* Label1[2];
    QLabel* LblCantMax;
    QLabel* LblCantMes;
    QLabel* lblMensaje;
    QLabel* LblResta;
    QToolBar* Toolbar1;
    QToolButton* botonSale;

protected:
    void showEvent(QShowEvent* event) override;
    // Return and Escape close it as "&Sale" does (Alt+S): a warning is read and left by keyboard.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Toolbar1_ButtonClick();

private:
    void Form_Load();
    qint16 cantMax_ = 0;
    qint16 cantMes_ = 0;
    qint16 resta_ = 0;
    QString titulo_;
    QString mensaje_;
    quint8 color_ = 0;
    int imagen_ = 0;
};

} // namespace q
