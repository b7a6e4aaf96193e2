#include "foundation/data/ModeControllers.h"

#include "platform/core/ComponentRegistry.h"

NL_REGISTER_COMPONENT(game::GameTimeTrial, "GameTimeTrial");
NL_REGISTER_COMPONENT(game::GameRaceGroup, "GameRaceGroup");
NL_REGISTER_COMPONENT(game::GameMultiplayerGroup, "GameMultiplayerGroup");
