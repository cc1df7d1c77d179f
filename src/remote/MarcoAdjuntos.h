#pragma once
// The attachment frame: the pending files (lstAdj, one line per path with a check box to tick it
// for removal), the pick button BusArchivo and the remove button cmdEliminaAd. The ambulatory
// urgency dialog, the internment window and the order detail window host one each; all of them
// edit the one program-wide list gArchivosAdj.
#include <QGroupBox>

class QListWidget;
class QToolButton;

namespace q {

class MarcoAdjuntos : public QGroupBox {
    Q_OBJECT
public:
    explicit MarcoAdjuntos(QWidget* parent = nullptr);

    // The hosting window's load: lstAdj shows the pending list and the remove button is enabled.
    void carga();
    // Empties the pending list and lstAdj: the request the files were picked for was stored, sent,
    // discarded or cleared.
    void vacia();
    // The lines of lstAdj, in order.
    QStringList lineas() const;

    QListWidget* lstAdj;
    QToolButton* BusArchivo;
    QToolButton* cmdEliminaAd;

public slots:
    void BusArchivo_Click();
    void cmdEliminaAd_Click();

private:
    void llenaLista();
};

} // namespace q
