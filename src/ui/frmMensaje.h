#pragma once
// A free text for the auditor or the operator: a heading, the body the operator types, and
// optionally both areas blinking until the operator touches a key or moves the mouse over the body.
// The body as it stood when the window closed is its result (gTextoMensaje).
#include <QDialog>

class QTextEdit;
class QTimer;
class QToolButton;

namespace q {

class frmMensaje : public QDialog {
    Q_OBJECT
public:
    explicit frmMensaje(QWidget* parent = nullptr);

    void setMensaje(const QString& v) { mensaje_ = v; }
    void setTitulo(const QString& v) { titulo_ = v; }
    void setTit1(const QString& v) { tit1_ = v; }
    void setRecibeSN(bool v) { recibeSN_ = v; }

    int ticks() const { return contador_; }

    QTextEdit* RTTit;
    QTextEdit* RT;
    QToolButton* cmdSale;
    QTimer* Timer;

public slots:
    void Timer_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdSale_Click();

private:
    void Form_Load();
    void detenerParpadeo();
    void done(int r) override;

    QString mensaje_;
    QString titulo_;
    QString tit1_;
    bool recibeSN_ = false;
    int contador_ = 0;
    bool fase_ = false;
};

} // namespace q
