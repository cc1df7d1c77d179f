#pragma once
// The order of a list's rows by one column's cells, as numbers, dates or text: the keys and
// the stable sort behind prdOrdenaLtw, over plain texts.
#include <QString>
#include <QStringList>
#include <vector>

namespace q::orden {

enum Tipo { Numero = 0, Texto = 1, Fecha = 2 };

// A row's key: empty cells first, then the cells read as numbers or dates by value, then the
// cells that do not read as one, as text without regard to case.
struct Clave {
    int clase = 0; // 0 empty, 1 value, 2 text
    double valor = 0;
    QString texto;
};

// Numbers: the first column takes the leading number of the text (a text without one is 0);
// the others the number the text writes, or the text itself when it writes none.
Clave claveNumero(const QString& celda, bool primeraColumna);
// Dates: day first; a cell that is not a date keeps its text.
Clave claveFecha(const QString& celda);
Clave claveTexto(const QString& celda);
Clave clave(const QString& celda, int tipo, bool primeraColumna);

// The keys of one column gathered row by row, in any order, then the rows' new order (as
// ordenClaves). While every cell is a value or empty a row keeps only an integer key.
class Orden {
public:
    Orden(int tipo, bool primeraColumna, int filas);
    // Each row once, 0 <= fila < filas.
    void poner(int fila, const QString& celda);
    // Once every row is in; orden 0 ascending, 1 descending.
    std::vector<int> indices(int orden);

private:
    int tipo_;
    bool primeraColumna_;
    bool textos_ = false;
    std::vector<quint64> valores_; // 0 for an empty cell
    std::vector<Clave> claves_;
};

// The rows' new order (indices into `celdas`), stable: rows with equal keys keep their order.
// orden 0 ascending, 1 descending.
std::vector<int> ordenFilas(const QStringList& celdas, int tipo, bool primeraColumna, int orden);
std::vector<int> ordenClaves(const std::vector<Clave>& claves, int orden);

} // namespace q::orden
