#pragma once
// The lobby's message keys installed as their own texts, so a test reads
// which key a box shows; and small helpers for driving a built stage.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/lent_stage.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/register_submit.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"

namespace vanto::test {

// Every key the lobby events, page layers, login, registration and character
// buttons show, in the table it is looked up in, with the key as its text.
void install_lobby_keys(lobby::OuterStage& stage);
// A built demo stage with the keys and a usable version file (0, 0).
test::StagePtr lobby_stage();
// cVer.bin bytes: two little-endian i32.
std::vector<std::uint8_t> version_bytes(std::int32_t game, std::int32_t patch);

// The text, kind and action of the message box, and whether it is shown.
struct ShownBox {
    bool visible = false;
    std::string text;
    std::uint32_t kind = 0;
    std::uint32_t action = 0;
};
ShownBox shown_box(const lobby::OuterStage& stage);

// The login page's id and password boxes.
std::size_t login_box(const lobby::OuterStage& stage, std::uint32_t id);
void type_login(lobby::OuterStage& stage, std::string_view user_id, std::string_view password);

// A form that passes every check of the stage's registration page (its check
// number included), and typing a form into the page's nine boxes.
lobby::RegisterForm valid_register_form(const lobby::OuterStage& stage);
void type_register_form(lobby::OuterStage& stage, const lobby::RegisterForm& form);

// How many captured lines hold the text.
std::size_t count_lines(const log::Capture& capture, std::string_view text);

// The id of the top open page.
std::uint32_t top_page(const lobby::OuterStage& stage);

net::CharacterRecord record(std::uint32_t id, std::string_view name, std::uint16_t level = 1);

}  // namespace vanto::test
