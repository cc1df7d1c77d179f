#include "platform/desktop/LargoMaximo.h"

#include <QValidator>

#include <algorithm>

namespace desktop {

namespace {

// An edit of the operator may not leave the text longer than the limit and longer than it was:
// of what is typed or pasted only the part that fits is taken, as the desktop's edit box does;
// deleting from a longer text that code wrote still works, adding to it does not.
class Limite final : public QValidator {
public:
    Limite(QLineEdit* caja, int largo) : QValidator(caja), caja_(caja), largo_(largo), anterior_(caja->text())
    {
        connect(caja, &QLineEdit::textChanged, this, [this](const QString& t) { anterior_ = t; });
    }

    State validate(QString& texto, int& pos) const override
    {
        // setText() resets the modified state before it validates; an edit of the operator sets it.
        if (!caja_->isModified() || texto.size() <= largo_ || texto.size() <= anterior_.size())
            return Acceptable;
        // What was put in ends at the caret; the text after the caret is the old text's tail.
        const qsizetype fin = std::clamp<qsizetype>(pos, 0, texto.size());
        const qsizetype cola = texto.size() - fin;
        const qsizetype tope = std::max<qsizetype>(0, std::min(fin, anterior_.size() - cola));
        qsizetype inicio = 0;
        while (inicio < tope && texto[inicio] == anterior_[inicio])
            ++inicio;
        const qsizetype cabe = largo_ - inicio - cola;
        if (cabe <= 0)
            return Invalid;
        texto = texto.left(inicio + cabe) + texto.mid(fin);
        pos = static_cast<int>(inicio + cabe);
        return Acceptable;
    }

    int largo() const { return largo_; }
    void fija(int largo) { largo_ = largo; }

private:
    QLineEdit* caja_;
    int largo_;
    QString anterior_;
};

Limite* limiteDe(const QLineEdit* caja)
{
    // The box owns its validator; the const is QLineEdit's getter's, not the object's.
    return dynamic_cast<Limite*>(const_cast<QValidator*>(caja->validator()));
}

} // namespace

void fijaLargoMaximo(QLineEdit* caja, int largo)
{
    Limite* actual = limiteDe(caja);
    if (largo <= 0) {
        if (actual) {
            caja->setValidator(nullptr);
            delete actual;
        }
    } else if (actual) {
        actual->fija(largo);
    } else {
        caja->setValidator(new Limite(caja, largo));
    }
}

int largoMaximo(const QLineEdit* caja)
{
    const Limite* actual = limiteDe(caja);
    return actual ? actual->largo() : 0;
}

} // namespace desktop
