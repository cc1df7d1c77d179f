#pragma once
// The record browser: the modal window in which the operator picks one row of a look-up that found
// several. It shows the result a page at a time (a model over the page, never a widget per row),
// pages, searches, filters, sorts and zooms, and closes only on a pick or on F7 ("Termina").
#include "search/ModeloPagina.h"
#include "search/Protocolo.h"
#include "search/Seleccion.h"

#include <QDialog>
#include <QString>
#include <map>

class QAction;
class QTableView;
class QToolBar;
class QTimer;

namespace q {

class frmBuscaRegistros : public QDialog {
    Q_OBJECT
public:
    explicit frmBuscaRegistros(QWidget* parent = nullptr);

    // The look-up's properties.
    db::RecordsetPtr rst;
    QString BusquedaSTR;
    QString ConecStr;
    QString NameTable;
    CamposClave NameCpoID;
    // The read still filling rst (null once it has ended): the steps that need more rows than have
    // arrived wait for them, and closing the window stops it.
    std::shared_ptr<db::StreamedRead> lectura;

    // Opens over rst and waits until the window closes.
    void mostrar();
    // The opening alone (first page, columns); false when it failed and the window is not shown.
    bool abre();

    // The window's commands (the toolbar, the function keys and the menu run them).
    void tbrControles_ButtonClick(const QString& clave);
    void prdTermina();
    // The grid's gestures: a row picked through its selector or a double click, Enter, the
    // column's button (quick filter by the cell) and a header click (sort by that column).
    void dbgACuotas_SelChange(int fila);
    void dbgACuotas_Enter();
    void dbgACuotas_ButtonClick(int columna);
    void dbgACuotas_HeadClick(int columna);

    QTableView* grilla() const { return dbgACuotas; }
    const db::RecordsetPtr& pagina() const { return modelo->pagina(); }
    int contador() const { return contador_; }
    bool zoom() const { return zoom_; }
    QAction* boton(const QString& clave) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool teclaFuncion(int tecla);
    bool asegura(const std::function<bool()>& listo);
    void alLeer();
    void ponTitulo();
    void muestraPagina(const db::RecordsetPtr& pagina);
    void prdformato();
    int altoPagina();
    void posicionaGrilla();
    void prdSeleccionaRegistro();
    void cierra();
    void prdRenuevaConsulta();
    void prdOrdenaRegistros();
    void prdFiltraRegistros();
    void prdSacaFiltro();
    void prdBuscaRegistro();
    void prdZoom();

    QToolBar* tbrControles;
    QTableView* dbgACuotas;
    ModeloPagina* modelo;
    QTimer* Timer;
    std::map<QString, QAction*> botones_;
    bool cerrable_ = false;
    QString noElige_;
    bool zoom_ = false;
    int contador_ = 0;
    bool tituloContador_ = false; // the caption shows the record counter (after a paging command)
    bool errorMostrado_ = false;
};

// The one browser of the program (members keep their values between openings).
frmBuscaRegistros& ventanaBuscaRegistros();

} // namespace q
