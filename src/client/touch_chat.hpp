#pragma once
// The touch layout's chat line is typed through the on-screen keyboard.
#include <cstddef>
#include <string>
#include <vector>

namespace vanto::client {

// The parts of the client that the touch chat commit touches.
struct TouchChatState {
    bool& chat_input_open;
    bool& chat_typing;
    bool touch_layout;
    std::string& chat_input_text;
    const std::vector<char32_t>& editing_chars;  // the shared editing state's characters
    bool& editing_active;
    std::size_t& composition_length;
};

// On the touch layout the chat line is typed through the on-screen keyboard
// into the shared editing state; this hands what was typed to the chat input
// and ends the typing.
void commit_touch_chat_text(TouchChatState state);

}  // namespace vanto::client
