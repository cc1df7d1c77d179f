#pragma once
// A step that must run while the program waits (under its wait box, or with a window of its own
// open): it runs from the program's own loop as soon as the condition holds, however late a busy
// machine gets there, never after a fixed while. A peer given is held until then, so the wait lasts
// as long as the step needs.
#include "startup/frmEsperando.h"
#include "support/Espera.h"
#include "support/PeerFalso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <utility>

namespace testsupport {

class CuandoSeVea {
public:
    CuandoSeVea(std::function<bool()> condicion, std::function<void()> paso, PeerFalso* peer = nullptr)
        : condicion_(std::move(condicion)), paso_(std::move(paso)), peer_(peer)
    {
        if (peer_)
            peer_->retiene();
        desde_.start();
        QObject::connect(&tic_, &QTimer::timeout, [this] { mira(); });
        tic_.start(20);
    }
    ~CuandoSeVea()
    {
        if (peer_)
            peer_->suelta();
    }
    CuandoSeVea(const CuandoSeVea&) = delete;
    CuandoSeVea& operator=(const CuandoSeVea&) = delete;

    // Whether the condition held when the step ran (false: the cap ran out first).
    bool visto() const { return visto_; }
    bool hecho() const { return hecho_; }

    // The program's wait box is up.
    static bool enEspera() { return qobject_cast<q::frmEsperando*>(QApplication::activeModalWidget()) != nullptr; }

private:
    void mira()
    {
        visto_ = condicion_();
        if (!visto_ && desde_.elapsed() < tope(20000))
            return;
        tic_.stop();
        hecho_ = true;
        paso_();
        if (peer_)
            peer_->suelta();
    }

    std::function<bool()> condicion_;
    std::function<void()> paso_;
    PeerFalso* peer_;
    QElapsedTimer desde_;
    QTimer tic_;
    bool visto_ = false;
    bool hecho_ = false;
};

} // namespace testsupport
