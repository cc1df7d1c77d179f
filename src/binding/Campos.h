#pragma once
// Reading the last look-up result (ResultadoBusqueda) by field name. Each window holds one reader
// (its own arrays); frmPerAutRea, frmEmiteInt and frmCtrlMax share the program-wide one.
#include <QString>
#include <QStringList>

namespace q {

class LectorCampos {
public:
    LectorCampos() = default;
    // The reader on the program-wide arrays gVecCampos/gVecValores.
    static LectorCampos compartido();

    // Splits gCampos and gValores into the names and values arrays.
    void prdArmaCampos();
    // The value of the first name equal to `nombre` (trimmed, case ignored), as stored; "" when absent.
    QString fncValorCampo(const QString& nombre) const;
    // Whether the result has a field of that name, matched as fncValorCampo matches it.
    bool tieneCampo(const QString& nombre) const;

private:
    QStringList& nombres();
    QStringList& valores();
    const QStringList& nombres() const;
    const QStringList& valores() const;
    int indice(const QString& nombre) const;

    bool compartido_ = false;
    QStringList nombres_;
    QStringList valores_;
};

} // namespace q
