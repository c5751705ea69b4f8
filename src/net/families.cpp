// The message families the client decodes. A new family adds its own
// net/<family>_wire files and one line here.
#include "net/buff_wire.hpp"
#include "net/chat_wire.hpp"
#include "net/combat_wire.hpp"
#include "net/friend_wire.hpp"
#include "net/game_wire.hpp"
#include "net/gm_wire.hpp"
#include "net/npc_wire.hpp"
#include "net/inven_wire.hpp"
#include "net/item_mall_wire.hpp"
#include "net/item_wire.hpp"
#include "net/join_wire.hpp"
#include "net/lobby_wire.hpp"
#include "net/party_finder_wire.hpp"
#include "net/pet_wire.hpp"
#include "net/party_wire.hpp"
#include "net/private_market_wire.hpp"
#include "net/progress_wire.hpp"
#include "net/quest_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "net/skill_wire.hpp"
#include "net/status_wire.hpp"
#include "net/summon_wire.hpp"
#include "net/world_wire.hpp"
#include "net/workshop_wire.hpp"
#include "net/club_wire.hpp"
#include "net/locker_wire.hpp"
#include "net/feedback_wire.hpp"
#include "net/club_war_wire.hpp"
#include "net/battle_wire.hpp"
#include "net/product_wire.hpp"

namespace vanto::net {

void register_message_families(MessageRegistry& registry) {
    register_session_family(registry);
    register_join_family(registry);
    register_lobby_family(registry);
    register_named_record_family(registry);
    register_quest_family(registry);
    register_world_family(registry);
    register_combat_family(registry);
    register_status_family(registry);
    register_gm_family(registry);
    register_progress_family(registry);
    register_inven_family(registry);
    register_summon_family(registry);
    register_item_family(registry);
    register_skill_family(registry);
    register_buff_family(registry);
    register_chat_family(registry);
    register_friend_family(registry);
    register_party_family(registry);
    register_club_family(registry);
    register_private_market_family(registry);
    register_party_finder_family(registry);
    register_pet_family(registry);
    register_npc_family(registry);
    register_locker_family(registry);
    register_item_mall_family(registry);
    register_feedback_family(registry);
    register_club_war_family(registry);
    register_battle_family(registry);
    register_workshop_family(registry);
    register_product_family(registry);
}

}  // namespace vanto::net
