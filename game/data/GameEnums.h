// The enumerations that several subsystems share. The numbers are fixed: many travel over
// the network as bytes or sit in the player's profile. Names are what data files use.
#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// Each enumeration is stored in one byte and has a name table at the end of the file. The helpers
// in EnumText.h work from those tables: EnumName turns a value into text, TryParseEnum goes the
// other way and IsDefinedEnum checks a raw number. A new value therefore has to be added in both
// places, with a number not used before, because renumbering would change the meaning of bytes
// already saved or sent.
enum class GameMode : std::uint8_t { PvP = 0, TeamFight = 1, Sandbox = 2, ZombieSurvival = 3, CaptureFlag = 4 };

// None is not treated alike everywhere: DataModel::TeamColor gives it white, while
// ArenaScript::GetRespawnPoint sends it to team B's points.
enum class TeamID : std::uint8_t { None = 0, TeamA = 1, TeamB = 2 };

// These numbers are unrelated to the sandbox categories: Horse is 4 here, but
// InventoryCategoryType::Horses is 6.
enum class VehicleType : std::uint8_t { Car = 0, Moto = 1, Heli = 2, Plane = 3, Horse = 4 };

enum class BulletType : std::uint8_t {
    // SmallBullet, being 0, is also what a GunInfo starts with when its data names no bullet type.
    SmallBullet = 0, BigBullet = 1, Missile1 = 2, BigBullet2 = 3, Grenade = 4, SingleTank1 = 5, DoubleTank1 = 6,
    FireBall = 7, Bottle = 8, MolotovBottle = 9, BigBarrelBomb = 10, ShotgunBullet = 11, GrenadeBullet = 12,
    RifleBullet = 13, BigMissile = 14, BlasterBulletBlue = 15, BlasterBulletRed = 16, SmokeGrenade = 17
};

// Also the name of the map's scene.
enum class MapID : std::uint8_t {
    // Renaming a value affects scene loading as well as data files. Related names are not
    // adjacent: Base01 is 19 and Base01Full is 22, so ranges of numbers say nothing about kinds of
    // map.
    Proto01 = 0, Dust2 = 1, PolygonWar = 2, Proto02 = 3, Lava = 4, RaceTrack1 = 5, Dungeons = 6, Proto06 = 7,
    House = 8, Circuit03 = 9, BigParking = 10, ControlRoom = 11, Farm = 12, Proto03 = 13, RuinedCity = 14,
    VreskHouse = 15, SmallTown = 16, Empty = 17, Bank = 18, Base01 = 19, Dungeon2 = 20, Race3 = 21,
    Base01Full = 22, Town3 = 23, DesertTown2 = 24
};

// Digits in the names do not match the values: Location3 is 1. GameConfigData has a field of the
// same name, but it is a plain int.
enum class ArenaID : std::uint8_t { Location1 = 0, Location3 = 1, Arena2 = 2 };

// Used to find a category by type, which is independent of its position in
// DataModel::InventoryCategories. The catalogue numbers given to an item include both the
// category's id and this type.
enum class InventoryCategoryType : std::uint8_t {
    Props = 0, Vehicles = 1, Buildings = 2, Pets = 3, Memes = 4, OtherVehicles = 5, Horses = 6, Food = 7
};

// Shares names with InventoryCategoryType but not numbers: Vehicles is 6 here and 1 there, Pets 7
// and 3, OtherVehicles 8 and 5, Horses 11 and 6. Convert between the two by name or with a switch,
// never with a cast.
enum class ProductMode : std::uint8_t {
    WeaponsCat1 = 0, Players = 1, Hats = 2, Shoes = 3, Eyes = 4, Smiles = 5, Vehicles = 6, Pets = 7,
    OtherVehicles = 8, WeaponsCat2 = 9, Bodyguards = 10, Horses = 11
};

enum class WeaponClass : std::uint8_t { Gun = 0, Melee = 1 };

// Does not line up with ProductMode, where the two weapon categories are 0 and 9, so Cat2 cannot
// be cast to WeaponsCat2.
enum class WeaponMenuCategory : std::uint8_t { Cat1 = 0, Cat2 = 1 };

enum class ShootType : std::uint8_t { SingleOne = 0, AllAtOne = 1, ByQueue = 2 };

enum class ShootBtnMode : std::uint8_t { ShootOnDown = 0, ShootOnUp = 1 };

enum class CameraMode : std::uint8_t { FPS = 0, TPS = 1 };

// A separate type from CameraMode, with its own numbering: 0 is a TPS value here and FPS there.
enum class CamMode : std::uint8_t { TPSnormal = 0, TPSnear = 1 };

enum class BonusType : std::uint8_t { Ammo = 0, LifeHeart = 1 };

enum class BodyPart : std::uint8_t { Body = 0, Head = 1 };

enum class CarControlType : std::uint8_t { ClassicArrows = 0, GyroscopeControl = 1, VirtJoystick = 2, SteeringWheel = 3 };

enum class LanguageKey : std::uint8_t { English = 0, Russian = 1 };

// The numbered names start at one and the values at zero, so Wheel1 is 0 and Wheel6 is 5.
// DataModel::GetWheelByType maps a value to its template, and CarInfo defaults to Wheel1.
enum class WheelType : std::uint8_t {
    Wheel1 = 0, Wheel2 = 1, Wheel3 = 2, Wheel4 = 3, Wheel5 = 4, Wheel6 = 5, WheelStockCar = 6, WheelMonster = 7,
    WheelAPC4x4 = 8, NotVis = 9, ToomMonster1 = 10
};

enum class CarSoundFamily : std::uint8_t { Classic = 0, Muscle = 1, SportsCar = 2, Truck = 3 };

enum class SoundID : std::uint8_t {
    EngineStart = 0, EngineIdle = 1, Acceleration = 2, StableMaxSpeed = 3, Deceleration = 4, Drift = 5, Brake = 6,
    Explosion = 7, Hit = 8
};

}  // namespace game

// Names must match the enumerators above by hand. A value left out of its table is printed as a
// number by EnumName, cannot be parsed from text and counts as undefined in IsDefinedEnum.
ENGINE_ENUM_NAMES(game::GameMode, {{"PvP", 0}, {"TeamFight", 1}, {"Sandbox", 2}, {"ZombieSurvival", 3}, {"CaptureFlag", 4}})
ENGINE_ENUM_NAMES(game::TeamID, {{"None", 0}, {"TeamA", 1}, {"TeamB", 2}})
ENGINE_ENUM_NAMES(game::VehicleType, {{"Car", 0}, {"Moto", 1}, {"Heli", 2}, {"Plane", 3}, {"Horse", 4}})
ENGINE_ENUM_NAMES(game::BulletType,
                  {{"SmallBullet", 0}, {"BigBullet", 1}, {"Missile1", 2}, {"BigBullet2", 3}, {"Grenade", 4},
                   {"SingleTank1", 5}, {"DoubleTank1", 6}, {"FireBall", 7}, {"Bottle", 8}, {"MolotovBottle", 9},
                   {"BigBarrelBomb", 10}, {"ShotgunBullet", 11}, {"GrenadeBullet", 12}, {"RifleBullet", 13},
                   {"BigMissile", 14}, {"BlasterBulletBlue", 15}, {"BlasterBulletRed", 16}, {"SmokeGrenade", 17}})
ENGINE_ENUM_NAMES(game::MapID,
                  {{"Proto01", 0}, {"Dust2", 1}, {"PolygonWar", 2}, {"Proto02", 3}, {"Lava", 4}, {"RaceTrack1", 5},
                   {"Dungeons", 6}, {"Proto06", 7}, {"House", 8}, {"Circuit03", 9}, {"BigParking", 10},
                   {"ControlRoom", 11}, {"Farm", 12}, {"Proto03", 13}, {"RuinedCity", 14}, {"VreskHouse", 15},
                   {"SmallTown", 16}, {"Empty", 17}, {"Bank", 18}, {"Base01", 19}, {"Dungeon2", 20}, {"Race3", 21},
                   {"Base01Full", 22}, {"Town3", 23}, {"DesertTown2", 24}})
ENGINE_ENUM_NAMES(game::ArenaID, {{"Location1", 0}, {"Location3", 1}, {"Arena2", 2}})
ENGINE_ENUM_NAMES(game::InventoryCategoryType,
                  {{"Props", 0}, {"Vehicles", 1}, {"Buildings", 2}, {"Pets", 3}, {"Memes", 4}, {"OtherVehicles", 5},
                   {"Horses", 6}, {"Food", 7}})
ENGINE_ENUM_NAMES(game::ProductMode,
                  {{"WeaponsCat1", 0}, {"Players", 1}, {"Hats", 2}, {"Shoes", 3}, {"Eyes", 4}, {"Smiles", 5},
                   {"Vehicles", 6}, {"Pets", 7}, {"OtherVehicles", 8}, {"WeaponsCat2", 9}, {"Bodyguards", 10},
                   {"Horses", 11}})
ENGINE_ENUM_NAMES(game::WeaponClass, {{"Gun", 0}, {"Melee", 1}})
ENGINE_ENUM_NAMES(game::WeaponMenuCategory, {{"Cat1", 0}, {"Cat2", 1}})
ENGINE_ENUM_NAMES(game::ShootType, {{"SingleOne", 0}, {"AllAtOne", 1}, {"ByQueue", 2}})
ENGINE_ENUM_NAMES(game::ShootBtnMode, {{"ShootOnDown", 0}, {"ShootOnUp", 1}})
ENGINE_ENUM_NAMES(game::CameraMode, {{"FPS", 0}, {"TPS", 1}})
ENGINE_ENUM_NAMES(game::CamMode, {{"TPSnormal", 0}, {"TPSnear", 1}})
ENGINE_ENUM_NAMES(game::BonusType, {{"Ammo", 0}, {"LifeHeart", 1}})
ENGINE_ENUM_NAMES(game::BodyPart, {{"Body", 0}, {"Head", 1}})
ENGINE_ENUM_NAMES(game::CarControlType,
                  {{"ClassicArrows", 0}, {"GyroscopeControl", 1}, {"VirtJoystick", 2}, {"SteeringWheel", 3}})
ENGINE_ENUM_NAMES(game::LanguageKey, {{"English", 0}, {"Russian", 1}})
ENGINE_ENUM_NAMES(game::WheelType,
                  {{"Wheel1", 0}, {"Wheel2", 1}, {"Wheel3", 2}, {"Wheel4", 3}, {"Wheel5", 4}, {"Wheel6", 5},
                   {"WheelStockCar", 6}, {"WheelMonster", 7}, {"WheelAPC4x4", 8}, {"NotVis", 9},
                   {"ToomMonster1", 10}})
ENGINE_ENUM_NAMES(game::CarSoundFamily, {{"Classic", 0}, {"Muscle", 1}, {"SportsCar", 2}, {"Truck", 3}})
ENGINE_ENUM_NAMES(game::SoundID,
                  {{"EngineStart", 0}, {"EngineIdle", 1}, {"Acceleration", 2}, {"StableMaxSpeed", 3},
                   {"Deceleration", 4}, {"Drift", 5}, {"Brake", 6}, {"Explosion", 7}, {"Hit", 8}})
