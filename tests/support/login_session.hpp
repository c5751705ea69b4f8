#pragma once
// A test fixture whose session is connected to the loopback peer's login
// server and greeted, with its first events taken.
#include <gtest/gtest.h>

#include <string_view>

#include "net/session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"

namespace vanto::test {

class LoginSessionTest : public ::testing::Test {
protected:
    static constexpr std::string_view kKey = "TestSessionKey16";
    LoopbackPeer peer{kKey};
    ManualClock clock;
    net::NetSession s;

    void SetUp() override {
        s = peer_login_session(peer, kKey, &clock);
        ASSERT_TRUE(open_login_session(s, peer));
    }
};

}  // namespace vanto::test
