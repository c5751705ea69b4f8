#pragma once
// The item mall and the item bank as the rest of the client reaches them: the
// mall's record with its rules and pages, owned by the commerce feature, which
// registers its messages, its input step, its full-screen path and the game
// menu's Shop and Bank entries, and offers the purse's point balances entry.
#include <cstdint>
#include <functional>
#include <string>

#include "commerce/item_mall/mall_bank_page.hpp"
#include "commerce/item_mall/mall_frame.hpp"
#include "commerce/item_mall/mall_shop_page.hpp"
#include "commerce/item_mall/mall_state.hpp"
#include "game/stage_feature.hpp"
#include "inven/inven.hpp"

namespace vanto::commerce {

// What the mall borrows from the stage.
struct ItemMallLoan {
    ui::FontCell* fonts = nullptr;  // none: the pages are not drawn
    const data::GameTextTable* texts = nullptr;
    // The account id the item bank request names (the lobby's last log-in).
    std::function<std::string()> account_id;
};

// One frame of the mall: the open requests, the results and time-outs, then
// the input of the page shown (in the working space of the touch layout).
// True while a page is shown, and in the frame that closed one.
bool update_item_mall(MallContext& c, net::NetSession& session, const ui::FrameInput& in, std::uint32_t width,
                      std::uint32_t height, bool touch);

class ItemMall final : public inven::ItemMallPoints {
public:
    explicit ItemMall(ItemMallLoan loan = {}) : loan_(std::move(loan)) {}

    void attach(game::StageHost& host);
    void link(game::StageHost& host);
    void leaving(game::GameState& state);

    ItemMallState& mall() { return mall_; }
    const ItemMallState& mall() const { return mall_; }
    // One frame of input (the input pass's step); true while a page is shown.
    bool update(game::GameState& state, net::NetSession& session, const ui::FrameInput& in, std::uint32_t width,
                std::uint32_t height, bool touch);
    // The pages' drawing at screen size.
    ui::UiDrawList draw(game::GameState& state, std::uint32_t width, std::uint32_t height, bool touch);

    // inven::ItemMallPoints
    void mall_points(game::GameState& state, std::uint32_t premium, std::uint32_t combat) override;

private:
    MallContext context(game::GameState& state);

    ItemMallLoan loan_;
    ItemMallState mall_;
    std::string account_id_;
    std::function<void(std::uint32_t item_id)> preview_;  // the wear preview's opener
};

}  // namespace vanto::commerce
