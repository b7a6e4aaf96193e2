/*
 * Registers the multiplayer group component so it is known by name.
 */
#include "foundation/data/PlaceholderModeControllers.h"

#include "platform/core/ComponentRegistry.h"

NL_REGISTER_COMPONENT(game::GameMultiplayerGroup, "GameMultiplayerGroup");
