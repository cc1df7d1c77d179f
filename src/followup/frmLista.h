#pragma once
// The frame every follow-up list window is built on: the insurer combo and its choice, the list
// filled from the insurer's stored procedure, the column sort, the ticks that go with the whole
// order, the search by document or name and its next match, the date boxes and the empty-list
// message. A window configures it (ConfigLista) and adds its own buttons and actions.
#include "startup/ObraSocial.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class QVBoxLayout;

namespace q {

class ListView;
class clsTextBox;

struct ConfigLista {
    QString nombreLista; // the list's name ("ltwAutRea")
    QString caption;     // the layout caption; the class suffix is appended at the opening
    int anchoTwips = 0;  // size of the frame at the opening
    int altoTwips = 0;
    bool cajaDeControl = true; // a close box in the title bar (never minimise or maximise)
    bool bordeFijo = false;    // the operator does not resize the window
    QString procCabecera;      // columns (mode 4)
    QString procFilas;         // rows (mode 5)
    QString textoVacio;        // the empty-list message
    enum class Fechas { Ninguna, Dia, Periodo } fechas = Fechas::Ninguna;
    bool vaciaAlCambiarFecha = false; // a change of a date box empties the list
    bool tildes = true;               // the list has check boxes
    bool propagaTildes = true;        // ticking a line ticks the whole order
    bool eligeUnica = true;           // an only insurer is chosen at the opening
    bool sigueDesdeInicio = false;    // the next match walks from the first row, names by their start
    int cajaNroInterno = 0;           // txtCampos box holding the insurer's NroInterno (0 or 1)
    PoliticaObraSocial politica;
};

class frmLista : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ClaseConsumo READ claseConsumo WRITE setClaseConsumo)
public:
    explicit frmLista(ConfigLista config, QWidget* parent = nullptr);
    ~frmLista() override;

    int claseConsumo() const { return ClaseConsumo; }
    void setClaseConsumo(int clase) { ClaseConsumo = clase; }

    int ClaseConsumo = 0;

    std::vector<QLabel*> Label;
    QComboBox* CboOS;
    ListView* lista;
    QPushButton* cmdB;
    QPushButton* cmdSigue;
    std::vector<QPushButton*> cmdControl; // by index; null where the window has none
    std::vector<QLineEdit*> txtCampos;    // 0, 1, 2 (hidden insurer boxes) and 8, 9 (period)
    QLineEdit* txtFecha = nullptr;        // the day of a day list
    QLabel* lblDatos2;                    // the insurer's description (hidden)
    QTimer* Timer;

    const ObraSocialActual& obraSocial() const { return obraSocial_; }
    // The chosen insurer's code (-1 when none is selected) and logo number.
    int codigoObraSocial() const;
    int NroImagen() const { return nroImagen_; }
    // The insurer argument of the row procedures (23, or the NroInterno box).
    int argumentoObraSocial() const;
    // The dates of the boxes (the server's where a box holds none).
    QDateTime fechaDia() const;
    QDateTime fechaDesde() const;
    QDateTime fechaHasta() const;

    // The cell of a row at 1-based column position (1: the item's text).
    static QString celda(const QTreeWidgetItem* item, int posicion);
    static int nroOrden(const QTreeWidgetItem* item);
    // The rows of a list in list order, and the ticked ones.
    static std::vector<QTreeWidgetItem*> filas(const ListView* lista);
    static std::vector<QTreeWidgetItem*> marcadas(const ListView* lista);
    // The list read again for a change the operator did not ask for (an order given back): no box
    // when it has no insurer or no rows.
    void recargaCallada();

public slots:
    void Form_Load();
    void CboOS_Click();
    void prdCargaLtw();
    void ColumnClick(ListView* lista, int posicion);
    virtual void cmdB_Click();
    virtual void cmdSigue_Click();
    virtual void cmdControl_Click(int index);

protected:
    // The argument lists of the two procedures, in their parameter order.
    virtual std::vector<QVariant> argumentosCabecera() const = 0;
    virtual std::vector<QVariant> argumentosFilas() const = 0;
    // How a row load ended. A procedure that fails is told to the operator where it is run, so
    // that callers never take it for an empty list.
    enum class Carga { Filas, Vacia, Fallida };

    // What the window adds at the end of its opening (before an only insurer is chosen), to the
    // insurer choice (found or not) and to a row load.
    virtual void alAbrir();
    virtual void alElegirObraSocial(bool encontrada);
    virtual void despuesDeCargar(Carga carga);
    // The tick of one row changed (after the propagation of the frame, when it applies).
    virtual void alMarcar(QTreeWidgetItem* item);

    // The arguments of the lists of a period: mode 0 (columns: zeros and the server date twice) or
    // mode 1 (class, operator, insurer and the two dates of the boxes).
    std::vector<QVariant> argumentosPeriodo(int modo) const;
    // True when the window has its insurer; else the operator is asked to choose one.
    bool exigeObraSocial();
    // Every handler starts here: this window current, its own insurer installed again.
    void instala();
    // A button of the column on the right; `visible` as in the layout.
    QPushButton* agregaBoton(int index, const QString& caption, const QString& tooltip = {},
                             bool visible = true);
    void agregaEspacio();
    // A widget of the window's own: above the insurer's row, or at the foot of the button column.
    void agregaTitulo(QWidget* titulo);
    void agregaAlLado(QWidget* widget);
    // A widget shown in the list's place; the list stays, hidden and empty.
    void reemplazaLista(QWidget* widget);
    // The window places its controls itself (twips): the frame's arrangement is dropped, frames
    // included, and nothing more is added through it.
    void sueltaDisposicion();
    // The list in a frame with its caption, where the list stood.
    QGroupBox* enmarcaLista(const QString& nombre, const QString& caption);
    // A second list below the first (a frame with its caption), with check boxes.
    ListView* agregaLista(const QString& nombre, const QString& marco, QWidget** contenedor);
    void vaciaLista();
    // Rows of the window's procedure into `destino` (mode 5).
    Carga llenaFilas(ListView* destino, const QString& procedimiento,
                     const std::vector<QVariant>& argumentos);
    void conectaLista(ListView* l);
    const ConfigLista& config() const { return config_; }
    clsTextBox* entrada() const { return entrada_; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Waits while the operator works in the work window `nombre` (an order the run reopened). The
    // list may be closed meanwhile (another window opened from the menus closes both at once): false
    // when it was, and the run stops there.
    bool esperaVentanaAbierta(const QString& nombre);

    // A run is under way (it may wait on a peer or on the voucher window): the window does not close
    // and the run is not started again.
    bool ocupada_ = false;
    // The window busy and `l` (if any) disabled while the object lives, however the run ends.
    class Ocupada {
    public:
        Ocupada(frmLista& w, QWidget* l) : w_(w), l_(l), antes_(w.ocupada_)
        {
            w_.ocupada_ = true;
            if (l_)
                l_->setEnabled(false);
        }
        ~Ocupada()
        {
            if (l_)
                l_->setEnabled(true);
            w_.ocupada_ = antes_;
        }
        Ocupada(const Ocupada&) = delete;
        Ocupada& operator=(const Ocupada&) = delete;

    private:
        frmLista& w_;
        QPointer<QWidget> l_;
        bool antes_;
    };

private:
    // Reads the list; `avisa`: a box when it has no insurer or no rows.
    void cargaLista(bool avisa);
    void ItemCheck(ListView* lista, QTreeWidgetItem* item);
    void guardaInicial();
    void restauraInicial();
    void muestraFila(ListView* l, QTreeWidgetItem* item, bool desplaza);
    bool coincide(const QTreeWidgetItem* item, bool comienzo) const;

    ConfigLista config_;
    ObraSocialActual obraSocial_;
    // The buttons and frames as the layout gives them, taken before the first opening and given
    // back when the window closes, so that each opening starts from them.
    struct EstadoInicial {
        QPointer<QWidget> control;
        bool habilitado;
        bool visible;
    };
    std::vector<EstadoInicial> inicial_;
    int nroImagen_ = 0;
    bool cargada_ = false;
    bool marcando_ = false;
    // While the run only waits for a reopened order, closing the list is allowed; each closing counts.
    bool cerrableEnEspera_ = false;
    int cierres_ = 0;
    std::map<const ListView*, bool> descendente_;
    clsTextBox* entrada_ = nullptr;
    QVBoxLayout* principal_;
    QVBoxLayout* botones_;
    QVBoxLayout* cuerpo_;
    // The search: what was typed, whether it is a number, the two columns and the row found last.
    QString buscado_;
    bool buscaNumero_ = false;
    int colNombre_ = -1;
    int colDocumento_ = -1;
    int filaHallada_ = -1;
};

} // namespace q
