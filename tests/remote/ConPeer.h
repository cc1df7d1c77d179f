#pragma once
// A settings folder of its own whose secretos.ini points the maker's and the SOAP host at a fake
// peer, scripted message boxes, and the program state reset with the demo's API key.
#include "platform/desktop/ScriptedDesktop.h"
#include "startup/Estado.h"
#include "support/PeerFalso.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <string>

namespace testremoto {

class ConPeer : public ::testing::Test {
protected:
    ConPeer()
    {
        q::estado().reset();
        q::estado().gClaveApi = QStringLiteral("Tk4demo9Qz");
        testsupport::apuntaServiciosA(peer);
    }
    ~ConPeer() override { q::estado().reset(); }

    // The header names of the request that are among `propios`, in the order they arrived.
    static std::vector<std::string> propios(const testsupport::PeticionHttp& p,
                                            const std::vector<std::string>& propios);

    testsupport::TempHome home;
    testsupport::PeerFalso peer;
    desktop::ScriptedDesktop desk;
};

inline std::vector<std::string> ConPeer::propios(const testsupport::PeticionHttp& p,
                                                 const std::vector<std::string>& nombres)
{
    std::vector<std::string> vistos;
    for (const std::string& n : p.nombres())
        for (const std::string& buscado : nombres)
            if (QByteArray::fromStdString(n).compare(QByteArray::fromStdString(buscado), Qt::CaseInsensitive) == 0)
                vistos.push_back(n);
    return vistos;
}

inline std::string s(const QString& t)
{
    return t.toStdString();
}

} // namespace testremoto
