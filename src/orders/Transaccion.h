#pragma once
// The transaction every order writer runs in: begun on construction, rolled back on destruction
// unless confirmed, so no path out of a writer (a return, a thrown error) leaves half an order.
// While it is open the connection may be the program's transaction connection gCnnTrans, so the
// editable rows and the tag-driven save join it; the previous gCnnTrans comes back at the end.
#include "platform/db/Connection.h"

namespace q {

class Transaccion {
public:
    enum class Alcance { Propia, Programa }; // Programa: gCnnTrans names it while open

    // Throws vb::Error when the transaction cannot begin (on the embedded engine, after the busy
    // time-out when another writer holds the database).
    explicit Transaccion(db::ConnectionPtr cnn, Alcance alcance = Alcance::Propia);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    db::Connection& conexion() { return *cnn_; }
    // Commits; throws vb::Error when the database refuses, and the destructor then rolls back.
    void confirmar();

private:
    db::ConnectionPtr cnn_;
    db::ConnectionPtr anterior_;
    bool publica_ = false;
    bool confirmada_ = false;
};

} // namespace q
