#include "lobby/scene_effects.hpp"

namespace vanto::lobby {
namespace scene_effects_detail {

// The scene's ground height source as the effects ask it.
class SceneGround final : public effect::GroundQuery {
public:
    explicit SceneGround(const render::GroundHeightQuery& query) : query_(query) {}
    std::optional<float> ground_height(math::Vec3 at) const override { return query_(at); }

private:
    const render::GroundHeightQuery& query_;
};

}  // namespace scene_effects_detail

void collect_world_effects(effect::EffectStore& store, const scene::EffectCamera& camera, effect::EffectBatchList& list,
                           std::vector<scene::EffectModelRequest>& models, effect::EffectDrawScratch& scratch) {
    const scene_effects_detail::SceneGround ground(camera.ground);
    effect::EffectView view = effect::effect_view_from(camera.view, camera.eye, camera.ground ? &ground : nullptr);
    view.right = camera.right;
    view.up = camera.up;
    effect::collect_effect_draws(store, view, list, scratch);
    for (const effect::AttachedModelRecord& r : list.attached_models)
        models.push_back(scene::EffectModelRequest{r.model, scene::EffectModelKey{r.instance_id, r.seed}, r.world, r.age});
}

const effect::EffectBatchList* collect_lobby_effects(LobbyWorld& world, math::Vec3 eye, math::Vec3 target) {
    if (!world.effects) return nullptr;
    const math::Mat4 view = math::look_at_matrix(eye, target, {0, 1, 0});
    effect::collect_effect_draws(*world.effects, effect::effect_view_from(view, eye), world.effect_list,
                                 world.effect_scratch);
    return &world.effect_list;
}

}  // namespace vanto::lobby
