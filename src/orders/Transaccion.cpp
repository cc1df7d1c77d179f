#include "orders/Transaccion.h"

#include "platform/vb/Error.h"
#include "startup/Estado.h"

namespace q {

Transaccion::Transaccion(db::ConnectionPtr cnn, Alcance alcance)
    : cnn_(std::move(cnn)), publica_(alcance == Alcance::Programa)
{
    cnn_->beginTrans();
    if (publica_) {
        anterior_ = estado().gCnnTrans;
        estado().gCnnTrans = cnn_;
    }
}

Transaccion::~Transaccion()
{
    if (publica_)
        estado().gCnnTrans = anterior_;
    if (confirmada_)
        return;
    try {
        if (cnn_->isOpen() && cnn_->inTransaction())
            cnn_->rollbackTrans();
    } catch (const vb::Error&) {
        // A roll-back that fails leaves the transaction to the connection's close, which ends it.
        cnn_->close();
    }
}

void Transaccion::confirmar()
{
    cnn_->commitTrans();
    confirmada_ = true;
}

} // namespace q
