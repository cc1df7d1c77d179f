#pragma once
// A settings folder of its own for each test: QUORVALINDO_HOME points into a fresh temp dir.
#include <QTemporaryDir>

namespace testsupport {

class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// The user's home folder (HOME) in a fresh temp dir while it lives: under the test paths the
// documents folder is its "Documents", there only once a test makes it.
class TempUserHome {
public:
    TempUserHome();
    ~TempUserHome();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

} // namespace testsupport
