/*
 * Runs the map's pickups through standing_, one slot per point, read through BonusAt. On the
 * master client the spawn clock draws a free point and a kind and sends them to all peers, itself
 * included; Place then builds the object and fills the slot. A local character's touch empties the
 * slot at once and tells the others, who check the taker's distance first and leave a doubtful
 * take for Update to settle. Newcomers get the filled slots as a list.
 */
#include "game/match/AmmoGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterReads.h"
#include "game/character/CharacterSync.h"
#include "game/match/ArenaBonus.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(AmmoGenerator) {
    t.Field("spawnPeriod", &AmmoGenerator::spawnPeriod).Range(0.1f, 3600);
    t.Field("respawnPoints", &AmmoGenerator::respawnPoints);
    t.Field("respawnPointsContainer", &AmmoGenerator::respawnPointsContainer);
    t.Field("AmmoTemplate", &AmmoGenerator::AmmoTemplate);
    t.Field("LifeHeartTemplate", &AmmoGenerator::LifeHeartTemplate);
}

// The master client decides what appears; anyone who took a pickup says so.
NETWORK_RPCS(AmmoGenerator) {
    t.Rpc("SpawnBonusRPC", &AmmoGenerator::SpawnBonusRPC, RpcCaller::MasterClient);
    t.Rpc("TakeBonusRPC", &AmmoGenerator::TakeBonusRPC, RpcCaller::Anyone);
    t.Rpc("StandingBonusesRPC", &AmmoGenerator::StandingBonusesRPC, RpcCaller::MasterClient);
}

void AmmoGenerator::Awake() {
    // The children are added after the points already listed in the field, and the slots are sized
    // last, so that a slot and its point share an index.
    if (respawnPointsContainer)
        for (engine::Transform* child : respawnPointsContainer->children()) respawnPoints.emplace_back(child);
    standing_.resize(respawnPoints.size());
}

void AmmoGenerator::Start() {
    if (respawnPoints.empty()) return;
    StartRoutine(SpawnClock());
    // A character that appears here is a player who may have come in after pickups were put down.
    CharacterEvents::OtherPlayerStarted->Subscribe(this, [this](CharacterMotor* c) {
        // A bot we run brings no peer that has missed anything.
        if (!(character::IsBot(c) && character::IsMine(c))) TellNewcomer();
    });
}

// Only the master client answers. The list goes to all other peers, not just the newcomer; those
// that already know what stands drop it by heardFromMaster_.
void AmmoGenerator::TellNewcomer() {
    netservice::Network* net = netservice::Network::Current();
    if (!net || !net->inRoom() || !net->isMasterClient()) return;
    heardFromMaster_ = true;
    netservice::ByteArray standing;
    for (int i = 0; i < static_cast<int>(standing_.size()); ++i)
        if (ArenaBonus* b = BonusAt(i)) {
            // Two bytes a pickup: points 3 and 7 holding kinds 0 and 1 travel as 3, 0, 7, 1.
            standing.push_back(static_cast<std::uint8_t>(i));
            standing.push_back(static_cast<std::uint8_t>(b->bonusType));
        }
    if (standing.empty()) return;
    if (netservice::NetworkView* v = networkView()) v->RPC("StandingBonusesRPC", RpcTarget::Others, standing);
}

void AmmoGenerator::StandingBonusesRPC(const netservice::ByteArray& standing) {
    if (heardFromMaster_) return;
    heardFromMaster_ = true;
    // An even length keeps standing[i + 1] below inside the list.
    if (standing.size() % 2 != 0) {
        engine::Log::Warning("pickups: a list of standing pickups of odd length (", standing.size(), "); ignored");
        return;
    }
    for (std::size_t i = 0; i < standing.size(); i += 2) Place(standing[i], standing[i + 1]);
}

engine::Routine AmmoGenerator::SpawnClock() {
    for (;;) {
        // The wait comes first, so nothing appears until one full period has passed. The role is
        // checked again after each wait, so a peer that becomes master client later takes over
        // with its clock already running.
        co_await engine::Seconds(spawnPeriod);
        netservice::Network* net = netservice::Network::Current();
        if (net && net->inRoom() && net->isMasterClient()) SpawnOne();
    }
}

void AmmoGenerator::SpawnOne() {
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(respawnPoints.size()); ++i)
        if (respawnPoints[i] && !BonusAt(i)) free.push_back(i);
    if (free.empty()) return;
    // Seeded at the first pickup, so that the map's start-up draws its seeds as before.
    if (!seeded_) {
        random_.seed(engine::RandomSeeds::Next());
        seeded_ = true;
    }
    // The draw is over the list of free points, not the point numbers: with 1, 4 and 6 free, a
    // drawn 2 means point 6.
    const int point = free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random_)];
    const auto kind = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 1)(random_));
    if (netservice::NetworkView* v = networkView()) v->RPC("SpawnBonusRPC", RpcTarget::All, std::uint8_t(point), kind);
}

ArenaBonus* AmmoGenerator::BonusAt(int point) const {
    return point >= 0 && point < static_cast<int>(standing_.size()) ? standing_[point].get() : nullptr;
}

void AmmoGenerator::SpawnBonusRPC(std::uint8_t point, std::uint8_t kind) {
    heardFromMaster_ = true;
    Place(point, kind);
}

// Serves both the single spawn and the newcomer's list. The numbers come from a remote call, so
// both are checked before one is used as an index and the other as a type. An occupied point keeps
// its pickup.
void AmmoGenerator::Place(std::uint8_t point, std::uint8_t kind) {
    if (point >= respawnPoints.size() || !respawnPoints[point] || kind > static_cast<std::uint8_t>(BonusType::LifeHeart)) {
        engine::Log::Warning("pickups: point ", int(point), " or kind ", int(kind), " is not on this map; ignored");
        return;
    }
    if (BonusAt(point)) return;
    const auto type = static_cast<BonusType>(kind);
    const engine::TemplateRef& t = type == BonusType::LifeHeart ? LifeHeartTemplate : AmmoTemplate;
    engine::Transform* at = respawnPoints[point].get();
    engine::GameObject* o = t.empty() ? nullptr : engine::Templates::Instantiate(t.name, at->position(), at->rotation());
    ArenaBonus* bonus = o ? o->GetComponent<ArenaBonus>() : nullptr;
    if (!bonus) {
        // An object without an ArenaBonus is destroyed again, or it would lie on the map with no
        // slot to remove it by.
        if (o) engine::Destroy(o);
        engine::Log::Warning("pickups: template \"", t.name, "\" makes no pickup");
        return;
    }
    bonus->bonusType = type;
    bonus->pointIndex = point;
    bonus->generator = this;
    standing_[point] = bonus;
}

// A character of another peer is ignored here; its take arrives through TakeBonusRPC.
void AmmoGenerator::OnBonusEntered(ArenaBonus* bonus, engine::Collider* other) {
    CharacterMotor* c = other ? character::InParentOf(other->gameObject()) : nullptr;
    if (character::IsMine(c)) OnBonusTouched(bonus, c);
}

void AmmoGenerator::OnBonusTouched(ArenaBonus* bonus, CharacterMotor* player) {
    // The slot must still hold this very pickup, so a second touch after Take does nothing.
    if (!bonus || !character::IsAlive(player) || BonusAt(bonus->pointIndex) != bonus) return;
    if (bonus->bonusType == BonusType::LifeHeart) {
        // A heart stays for someone who needs it.
        auto* receiver = character::ObjectOf(player)->GetComponent<IDamageReciver>();
        if (!receiver || character::HitPointsOf(player) >= static_cast<float>(character::InfoOf(player).max_hp)) return;
        receiver->Heal(HeartHeal);
    } else if (PlayerWeaponManager* w = character::WeaponsOf(player)) {
        if (BaseWeaponScript* gun = w->currentWeapon()) gun->OnFindAmmo();
        w->grenadesCount = w->MAX_GRENADES;
        w->smokeGrenadesCount = w->MAX_SMOKE_GRENADES;
    }
    const auto point = static_cast<std::uint8_t>(bonus->pointIndex);
    Take(point);
    if (netservice::NetworkView* v = networkView()) v->RPC("TakeBonusRPC", RpcTarget::Others, point);
}

void AmmoGenerator::TakeBonusRPC(std::uint8_t point, const netservice::NetworkMessageInfo& info) {
    // When two peers take the same pickup, the later call finds the slot empty and is dropped.
    if (!BonusAt(point)) return;
    if (SenderWithinReach(point, info.sender)) Take(point);
    else heldTakes_.push_back({point, info.sender, engine::Time::time() + TakeWait});
}

void AmmoGenerator::Update() {
    const float now = engine::Time::time();
    // The deadline is tested last, so a take gets one more distance check even in the frame its
    // time runs out. Take changes standing_ and not heldTakes_, so it may run inside the erase.
    std::erase_if(heldTakes_, [&](const HeldTake& t) {
        if (!BonusAt(t.point)) return true;
        if (SenderWithinReach(t.point, t.sender)) {
            Take(t.point);
            return true;
        }
        if (now < t.until) return false;
        // The first refusal is logged; later ones are only counted.
        if (refusedTakes_++ == 0)
            engine::Log::Warning("pickups: actor ", t.sender, " took the pickup on point ", int(t.point),
                                 " from out of its reach; refused");
        return true;
    });
}

bool AmmoGenerator::SenderWithinReach(std::uint8_t point, int sender) const {
    netservice::Network* net = netservice::Network::Current();
    const float period = net && net->sendRate > 0 ? 1.0f / static_cast<float>(net->sendRate) : 0.125f;
    const float reach = TakeReach + TakeTravelSpeed * period;
    const engine::Vector3 at = BonusAt(point)->transform()->position();
    for (CharacterMotor* c : character::AllInWorld()) {
        const netservice::NetworkView* v = character::ViewOf(c);
        if (character::IsBot(c) || !v || v->ownerActor() != sender || !character::IsAlive(c)) continue;
        if ((character::TransformOf(c)->position() - at).sqrMagnitude() <= reach * reach) return true;
        // Where its newest state puts it (a copy is drawn a little in the past).
        const auto* sync = character::ObjectOf(c)->GetComponent<CharacterSync>();
        if (sync && !sync->BufferedPositions.empty() && (sync->BufferedPositions.back().pos - at).sqrMagnitude() <= reach * reach)
            return true;
    }
    return false;
}

void AmmoGenerator::Take(std::uint8_t point) {
    if (ArenaBonus* bonus = BonusAt(point)) {
        // The slot is emptied first, so BonusAt reports the point free from here on, whenever the
        // object itself goes.
        standing_[point] = nullptr;
        engine::Destroy(bonus->gameObject());
    }
}

}  // namespace game
