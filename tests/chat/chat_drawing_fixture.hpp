// What the chat's drawing tests share: a game state with its chat, fonts
// without a face (every character half a pixel size wide, so widths are
// exact), the edit state, and readers of the drawn list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat/chat_layout.hpp"
#include "chat/chat_window.hpp"
#include "game/game_state.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {

inline std::string unmarked_chat_text(std::string_view t) {
    if (t.starts_with(ui::kUntranslatedMark)) t.remove_prefix(ui::kUntranslatedMark.size());
    return std::string(t);
}

struct DrawnChatText {
    std::string text;
    std::uint32_t colour = 0;
    float x = 0, y = 0;
    std::size_t style = 0;
};

struct ChatDrawingFixture : ::testing::Test {
    std::unique_ptr<game::GameState> owned = std::make_unique<game::GameState>();
    game::GameState& state = *owned;
    ui::FontCell fonts{ui::FontSystem{}};
    ui::EditState edit;
    ChatView view;
    ui::UiDrawList list;

    ChatContext context(std::uint32_t w, std::uint32_t h) {
        return ChatContext{state, nullptr, &edit, &fonts, view, ChatScreen{w, h, std::nullopt, nullptr}};
    }
    // The drawn texts in order, without the untranslated mark.
    std::vector<DrawnChatText> texts() const {
        std::vector<DrawnChatText> out;
        for (const ui::UiDrawCmd& cmd : list) {
            const auto* t = std::get_if<ui::TextCmd>(&cmd);
            if (!t) continue;
            out.push_back({unmarked_chat_text(t->text.view()), t->colour, t->x, t->y, t->style});
        }
        return out;
    }
    std::size_t triangles() const {
        std::size_t n = 0;
        for (const ui::UiDrawCmd& cmd : list) n += std::holds_alternative<ui::TriangleCmd>(cmd);
        return n;
    }
    void line(std::uint32_t kind, std::string text, std::optional<std::string> sender = std::nullopt,
              std::optional<net::ChatLink> link = std::nullopt) {
        game::push_chat_log_line(state.chat, std::move(text), game::channel_colour(kind), kind, std::move(sender),
                                 std::move(link), {});
    }
};

}  // namespace vanto::chat
