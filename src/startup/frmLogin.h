#pragma once
// The login window: the institution's entry number and the password, checked with fncLogin.
// Sets gIngresoOK and, on success, the operator variables before it closes.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace q {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    std::array<QLabel*, 2> lblLabels{};
    QLineEdit* txtNroIngreso;
    QLineEdit* txtPassword;
    QLineEdit* txtUserName; // hidden: the system user name at load; nothing reads it
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

public slots:
    void CmdOk_Click();
    void CmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;
};

} // namespace q
