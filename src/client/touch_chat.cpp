#include "client/touch_chat.hpp"

#include "ui/edit_state.hpp"

namespace vanto::client {

void commit_touch_chat_text(TouchChatState state) {
    if (!state.chat_input_open || !state.chat_typing || !state.touch_layout) return;
    std::string text;
    for (char32_t c : state.editing_chars) ui::append_utf8(text, c);
    state.chat_input_text = std::move(text);
    state.chat_typing = false;
    state.editing_active = false;
    state.composition_length = 0;
}

}  // namespace vanto::client
