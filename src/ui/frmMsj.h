#pragma once
// A long message in bold dark red on white, closed with its button or Escape.
#include <QDialog>

class QLabel;
class QToolButton;

namespace q {

class frmMsj : public QDialog {
    Q_OBJECT
public:
    explicit frmMsj(QWidget* parent = nullptr);
    void setMensaje(const QString& mensaje);

    QLabel* LBLMSJ;
    QToolButton* cmdSale;
    QLabel* lbl;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdSale_Click();

private:
    void Form_Load();
    QString mensaje_;
};

} // namespace q
