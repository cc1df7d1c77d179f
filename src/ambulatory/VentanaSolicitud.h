#pragma once
// What the two request windows (ambulatory practices, internment) share: the start on the first show
// after each opening, the insurer each keeps for itself and releases on close, the entry helper's
// colours, the insurer combo, Enter and the arrow keys in the entry boxes, closing, and the builders of
// their captions and look-up buttons. What each request asks and checks stays in its own window.
#include "startup/ConsienteCierre.h"
#include "startup/EnCurso.h"
#include "startup/ObraSocial.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace q {

class MarcoAdjuntos;
class clsTextBox;

// While a request of a window is submitted: the submission does not start again from inside itself
// (an event run by one of its steps) and the window refuses to close. The operator's input is held
// by the waits themselves (esperaLlamada), so no control is touched.
class SolicitudEnCurso : public QObject {
public:
    explicit SolicitudEnCurso(QWidget& ventana);
    ~SolicitudEnCurso() override;
    SolicitudEnCurso(const SolicitudEnCurso&) = delete;
    SolicitudEnCurso& operator=(const SolicitudEnCurso&) = delete;

    // Whether a request of `ventana` is being submitted.
    static bool activa(const QWidget& ventana);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    EnCurso<SolicitudEnCurso> marca_;
    QPointer<QWidget> ventana_;
};

class VentanaSolicitud : public QWidget, public ConsienteCierre {
    Q_OBJECT
public:
    explicit VentanaSolicitud(QWidget* parent = nullptr);
    ~VentanaSolicitud() override;

    // The insurer the window chose (re-installed at the start of each handler).
    const ObraSocialActual& obraSocial() const { return obraSocial_; }
    QString FechaServidorTxt() const { return fechaServidorTxt_; }
    int NroImagen() const { return obraSocial_.NroImagen; }

    // Opening another window from the menus or the toolbar closes this one: a request the operator
    // has typed goes only with his consent.
    bool consienteCierre() override;

public slots:
    virtual void Form_Load() = 0;
    virtual void Form_Unload() = 0;
    virtual void txtCampos_KeyPress(int index) = 0;
    // false keeps the focus in the box.
    virtual bool txtCampos_Validate(int index) = 0;

protected:
    // The control the focus is leaving for, while a box's Validate runs (null when not moving).
    QWidget* destinoDeSalida() const { return destino_; }
    // Whether the window holds a request the operator has typed (closing it would lose it).
    virtual bool hayPedido() const = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Runs one statement of a handler that skips a failing statement and goes on (vb::Error is a
    // std::exception; desktop::Terminated is not, and ends the program as it should).
    template <class F> static void paso(F&& f)
    {
        try {
            f();
        } catch (const std::exception&) {
        }
    }

    // The entry helper, made on the first start, with the request windows' colours and the accepted
    // dates.
    clsTextBox& preparaEntrada(const QDateTime& fechaMin, const QDateTime& fechaMax);
    // Hands a shown entry box to the entry helper (clsTextBox::adjuntar), which colours it.
    void adjuntaCaja(QLineEdit* caja, int usos);
    // Fills the insurer combo with what `politica` lets the operator choose, sorted, none selected.
    void llenaObrasSociales(QComboBox* combo, const PoliticaObraSocial& politica);
    // Every look-up of a code asks this first: while the window has no insurer nothing is searched, the
    // operator is asked for one (fncPideObraSocial) and the focus goes to the insurer combo; false
    // then. A box left for the combo itself asks nothing: the operator is on his way there.
    bool conObraSocial();
    // The entry boxes' events: Enter in one of `campos` runs its KeyPress (the event is used up: true);
    // Up and Down move through the controls (the control still receives the key); leaving a box for
    // another control of this window runs its Validate, unless that control is one of `sinValidar`,
    // and a box that fails gets the focus back; Alt and a button's access key press that button.
    bool filtraCampos(QObject* objeto, QEvent* evento, const std::vector<QLineEdit*>& campos,
                      const std::vector<QPushButton*>& sinValidar);
    // Form_Unload's common part: empties the attachments and closes and releases only this window's
    // own connection (another window's stays).
    void sueltaObraSocial(MarcoAdjuntos* adjuntos);
    // Closes the window, through its MDI frame when it has one.
    void cierra();
    // Runs a look-up that may wait on a peer (the beneficiary's services): starting it again before
    // it ends (from an event one of its steps runs) does nothing.
    template <class F> void unaSolaVez(QWidget* boton, F&& busqueda)
    {
        if (!empiezaBusqueda(boton))
            return;
        struct Fin {
            VentanaSolicitud* v;
            QWidget* b;
            ~Fin() { v->terminaBusqueda(b); }
        } fin{this, boton};
        busqueda();
    }

    // A code box with its name label and its look-up.
    struct Codigo {
        QLineEdit* caja;
        QLabel* nombre;
        std::function<void()> busca;
    };
    // Every code typed without its look-up (its name empty) is looked up before the request goes
    // anywhere; false, told with the box's own message (its tooltip) and the focus in the box, at the
    // first one not found, or at the first whose look-up the operator gave up (buscaEnCaja). A 0 is a
    // reopened order's "no code".
    bool buscaCodigos(std::initializer_list<Codigo> codigos);
    // Runs a look-up of `caja` (its Enter, its magnifier, the request's own look-ups). Where the
    // operator gave up a wait for another workstation's lock in it, the rest of it was given up with
    // it (EsperaBloqueo): he is told so once, the box keeps what he typed and the focus, and nothing
    // is judged not found. Leaving the box afterwards looks its code up again without waiting: the
    // database still held, the box is not judged and keeps the focus.
    void buscaEnCaja(QLineEdit* caja, const std::function<void()>& busqueda);
    // The magnifier's click runs `busqueda` through buscaEnCaja.
    void conectaLupa(QPushButton* lupa, QLineEdit* caja, std::function<void()> busqueda);
    // Whether the operator gave up the look-up of `caja` and it holds the text he gave it up with: its
    // check on leaving looks it up again first (a code whose look-up never ended has no name yet).
    bool cajaAbandonada(const QLineEdit* caja) const;
    // A code box left with a code and no name: "Error en Validación" with the box's message (its
    // tooltip); where the command gave its wait up, nothing is judged (the give-up is told). false:
    // the focus stays in the box.
    bool rechazaCodigo(QLineEdit* caja);
    // No code in a code box: nothing but blanks (a row stored without one loads a blank), or a 0 (a
    // reopened order's "no code").
    static bool sinCodigo(const QString& texto);
    // The same code in two texts: both without one, or equal once trimmed (as numbers when both are).
    static bool mismoCodigo(const QString& a, const QString& b);
    // The beneficiary shown is the one the last look-up accepted for the document in `documento`;
    // false, told and with the focus in the box, when the document was typed over since (an empty box
    // passes: the window's own check asks for one).
    bool beneficiarioBuscado(QLineEdit* documento, const QLabel* nombre);

    // The Tab order of the window's controls, in this order.
    static void ordenTab(std::initializer_list<QWidget*> orden);
    // Control builders: a bold caption and a look-up button that takes no focus.
    static QLabel* titulo(QWidget* padre, const QString& texto, QRect r);
    static QPushButton* lupa(QWidget* padre, const QString& tooltip, QRect r);

    ObraSocialActual obraSocial_;
    QString fechaServidorTxt_;
    clsTextBox* entrada_ = nullptr;
    QComboBox* comboObraSocial_ = nullptr;
    // The document whose beneficiary the last look-up accepted: any change of the document box forgets
    // it, with everything looked up with the beneficiary.
    QString documentoBuscado_;

private:
    bool empiezaBusqueda(QWidget* boton);
    void terminaBusqueda(QWidget* boton);
    bool validaCampo(QLineEdit* caja, int index, QWidget* destino);
    // Notes that the command in `caja` was given up, or that its look-up ended without a give-up.
    void anotaAbandono(QLineEdit* caja);
    void olvidaAbandono(const QLineEdit* caja);
    void pulsaPorAcceso(QPushButton* boton, const std::vector<QLineEdit*>& campos,
                        const std::vector<QPushButton*>& sinValidar);

    bool cargada_ = false;
    bool validando_ = false;
    QWidget* destino_ = nullptr;
    std::vector<const QWidget*> buscando_;
    // The boxes whose look-up the operator gave up, with the text they held then.
    std::vector<std::pair<QPointer<QLineEdit>, QString>> abandonadas_;
};

} // namespace q
