#include "commerce/item_mall.hpp"

#include "commerce/wear_preview.hpp"

#include <cmath>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "ui/input_gate.hpp"

namespace vanto::commerce {

namespace {

template <class Record>
void mall_row(game::GameState& state, Record& r) {
    if (ItemMall* mall = state.services.find<ItemMall>()) {
        handle_item_mall_catalog(state, mall->mall(), r);
        sync_item_mall_waits(state, mall->mall());
    }
}

}  // namespace

bool update_item_mall(MallContext& c, net::NetSession& session, const ui::FrameInput& in, std::uint32_t width,
                      std::uint32_t height, bool touch) {
    ItemMallState& m = c.mall;
    // The input that closes a page is the page's too: the Escape that closed
    // it must not open the game menu behind it.
    const bool was_open = m.shop_open || m.bank_open;
    run_item_mall_requests(c, session);
    if (m.shop_open || m.bank_open) {
        const std::uint32_t W = mall_working_size(width, touch);
        const std::uint32_t H = mall_working_size(height, touch);
        const ui::FrameInput work = ui::unzoom_frame_input(in, touch ? kMallTouchZoom : 1.0f);
        if (m.shop_open) update_mall_shop_input(c, session, work, W, H);
        else update_mall_bank_input(c, session, work, W, H, touch);
        // The bank tab's request is granted at once, in the same frame.
        if (m.open_bank_request || m.open_shop_request) run_item_mall_requests(c, session);
    }
    sync_item_mall_waits(c.state, m);
    return was_open || m.shop_open || m.bank_open;
}

MallContext ItemMall::context(game::GameState& state) {
    if (loan_.account_id) account_id_ = loan_.account_id();
    return MallContext{state, mall_, loan_.texts, account_id_, &preview_};
}

void ItemMall::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    mall_ = {};
    sync_item_mall_waits(state, mall_);
    auto& rows = host.events().rows;
    rows.on<net::MallCatalogRecord>(+[](game::GameState& s, net::MallCatalogRecord& r) { mall_row(s, r); });
    rows.on<net::MallBankRecord>(+[](game::GameState& s, net::MallBankRecord& r) { mall_row(s, r); });
    rows.on<net::MallTakeAnswer>(+[](game::GameState& s, net::MallTakeAnswer& r) { mall_row(s, r); });
    rows.on<net::MallBankEntryRemoved>(+[](game::GameState& s, net::MallBankEntryRemoved& r) { mall_row(s, r); });
    host.input_slot(hud::InputSlot::item_mall, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return update(state, session, in, pass.width, pass.height, pass.touch_layout);
    });
    hud::GameFrame& frame = host.frame();
    hud::ExclusiveWindow& path = frame.exclusive(hud::ExclusivePath::item_mall);
    path.guard = [this](const hud::FramePass&) { return mall_.shop_open || mall_.bank_open; };
    // The wear preview a PREVIEW button opened stands over the page: the
    // frame ends on this path, so its row is drawn here.
    path.draw = [this, &state, &frame](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (loan_.fonts)
            draw_item_bank_window(state, mall_, loan_.texts, *loan_.fonts, pass.width, pass.height, pass.touch_layout,
                                  list);
        frame.draw_piece(hud::DrawSlot::item_preview, pass, list);
    };
    ui::InputGate& gate = host.frame().gate();
    gate.register_entry(ui::GateEntry::mall_shop, ui::flag_gate_hook(mall_.shop_open));
    gate.register_entry(ui::GateEntry::mall_bank, ui::flag_gate_hook(mall_.bank_open));
    host.services().offer(this, "commerce");
    host.services().offer<inven::ItemMallPoints>(this, "commerce");
}

void ItemMall::link(game::StageHost& host) {
    preview_ = nullptr;
    if (WearPreviewPanel* panel = host.services().find<WearPreviewPanel>()) {
        game::GameState& state = host.state();
        preview_ = [panel, &state](std::uint32_t item_id) { panel->open(state, item_id); };
    }
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    hud::GameMenuHost& h = menu->host();
    const auto shop = [this] { mall_.open_shop_request = true; };
    const auto bank = [this] { mall_.open_bank_request = true; };
    h.open[static_cast<std::size_t>(hud::MenuAction::shop)] = shop;
    h.open[static_cast<std::size_t>(hud::MenuAction::bank)] = bank;
    h.request_item_mall = shop;
    h.request_item_bank = bank;
    h.close[static_cast<std::size_t>(hud::MenuWindow::item_mall)] = [this] {
        mall_.shop_open = false;
        mall_.awaiting_catalog = false;
        mall_.confirm_open = false;
    };
    h.close[static_cast<std::size_t>(hud::MenuWindow::item_bank)] = [this] { mall_.bank_open = false; };
}

void ItemMall::leaving(game::GameState& state) {
    mall_ = {};
    sync_item_mall_waits(state, mall_);
}

bool ItemMall::update(game::GameState& state, net::NetSession& session, const ui::FrameInput& in, std::uint32_t width,
                      std::uint32_t height, bool touch) {
    MallContext c = context(state);
    return update_item_mall(c, session, in, width, height, touch);
}

ui::UiDrawList ItemMall::draw(game::GameState& state, std::uint32_t width, std::uint32_t height, bool touch) {
    if (!loan_.fonts) return {};
    return draw_item_bank_window(state, mall_, loan_.texts, *loan_.fonts, width, height, touch);
}

void ItemMall::mall_points(game::GameState&, std::uint32_t premium, std::uint32_t combat) {
    handle_item_mall_points(mall_, premium, combat);
}

}  // namespace vanto::commerce
